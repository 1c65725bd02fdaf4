#pragma once
// A text file for an outside body in the Windows ANSI code page
// (Windows-1252), lines ended by CR LF. It is written under a temporary name
// beside the final one and renamed by concluir(): a failure on the way (or a
// writer that never concludes) leaves no half file, and an older file of the
// same name stays as it was until the new one is complete.
//
//   ArquivoTextoAnsi a(caminho);        // FalhaArquivo when it cannot be created
//   a.escreverLinha(linha);             // FalhaArquivo on a failed write
//   a.concluir();
#include <QSaveFile>
#include <QString>

namespace tavrin {

class ArquivoTextoAnsi {
public:
    explicit ArquivoTextoAnsi(const QString& caminho);

    void escreverLinha(QStringView linha);
    void concluir();

private:
    QSaveFile arquivo_;
};

} // namespace tavrin
