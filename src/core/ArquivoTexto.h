#pragma once
// A text file for an outside body: lines ended by CR LF (the last one too),
// in the code page the body reads (Windows-1252 or UTF-8, never the
// locale's), no byte-order mark. It is written under a temporary name beside
// the final one and renamed by concluir(): a failure on the way (or a writer
// that never concludes) leaves no half file, and an older file of the same
// name stays as it was until the new one is complete.
//
//   ArquivoTexto a(caminho, Codificacao::Windows1252);  // FalhaArquivo when it cannot be created
//   a.escreverLinha(linha);                              // FalhaArquivo on a failed write
//   a.concluir();
#include <QSaveFile>
#include <QString>
#include <QStringView>
#include <stdexcept>

namespace tavrin {

// What a file fails on, and why: the file, the record and the field are named
// in the text.
class FalhaArquivo : public std::runtime_error {
public:
    explicit FalhaArquivo(const QString& motivo) : std::runtime_error(motivo.toStdString()), motivo_(motivo) {}
    const QString& motivo() const { return motivo_; }

private:
    QString motivo_;
};

enum class Codificacao { Windows1252, Utf8 };

// The bytes of a line in that code page (no line end).
QByteArray bytesCodificados(QStringView texto, Codificacao codificacao);

class ArquivoTexto {
public:
    ArquivoTexto(const QString& caminho, Codificacao codificacao);

    void escreverLinha(QStringView linha);
    // The file's last line, for a body that reads it without a line end.
    void escreverSemFimDeLinha(QStringView linha);
    void concluir();
    // Lines written so far.
    int linhas() const { return linhas_; }
    QString caminho() const { return arquivo_.fileName(); }

private:
    void gravar(QStringView linha, bool fimDeLinha);
    QSaveFile arquivo_;
    Codificacao codificacao_;
    int linhas_ = 0;
};

} // namespace tavrin
