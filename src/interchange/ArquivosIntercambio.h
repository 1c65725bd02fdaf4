#pragma once
// The interchange text files a body sends to another installation of the
// program (the executive consolidates the incorporated bodies' year from
// them): one file per table, "<UG><TABELA><MMAAAA>.txt", one line per row,
// every field followed by "|", CR LF after every line, Windows-1252 text.
//
// The formats of the fields never depend on the process locale: amounts are
// "#0.00" with a comma, dates dd/MM/yyyy, whatever LC_NUMERIC and LC_TIME say.
#include "core/DelimitedLayout.h"
#include "core/MarcaConjunto.h"
#include "core/ConjuntoArquivos.h"
#include "db/Value.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace tavrin::intercambio {

enum class TipoCampoIntercambio { Texto, Inteiro, Data, Valor };

struct CampoIntercambio {
    const char* nome;
    TipoCampoIntercambio tipo;
    // Inteiro: the least number of digits, zeros on the left (0 = as it is).
    int digitos = 0;
    // Valor: a null amount written empty (read back null), where the year
    // tells none apart from 0,00; otherwise a null amount is written 0,00.
    bool nuloVazio = false;
};

struct TabelaIntercambio {
    TabelaIntercambio(QString nome, std::vector<CampoIntercambio> campos);
    QString nome; // the TABLE word of the file name
    std::vector<CampoIntercambio> campos;
    // The record as the delimited writer takes it, made from `campos`.
    DelimitedLayout layout;
};

// The 31 tables of the interchange set, in the order the export writes them.
const std::vector<TabelaIntercambio>& tabelasIntercambio();
// The table of that name; std::out_of_range when there is none.
const TabelaIntercambio& tabelaIntercambio(QStringView nome);

// "<UG><TABELA><MMAAAA>.txt".
QString nomeArquivoIntercambio(const QString& unidadeGestora, QStringView tabela, const QString& competencia);

// The progress line of one file: "O arquivo ", the file's whole path in
// this system's separators ("/home/op/arq/<UG><TABELA><MMAAAA>.txt" here)
// and the suffix (" foi gerado com sucesso!" or " foi importado com sucesso!").
QString linhaArquivoIntercambio(const QString& pasta, const QString& unidadeGestora, const QString& tabela,
                                const QString& competencia, const QString& sufixo);

// One field's text by its kind. Text: CR, LF and "|" become a blank (a line
// break or a separator inside a field would shift every field after it);
// integer: digits with "-" first, zero-padded to the field's digits; date:
// dd/MM/yyyy; amount: "#0.00" with a comma, half away from zero, a null
// written as 0,00. A null text, integer or date is empty.
QString formatarCampoIntercambio(const db::Value& valor, const CampoIntercambio& campo);

// The record's line without its line end: each field followed by "|".
// The number of values must be the table's number of fields.
QString linhaIntercambio(const TabelaIntercambio& tabela, const std::vector<db::Value>& valores);

// The record's line as its file holds it: linhaIntercambio's text in
// Windows-1252, then CR LF, appended to `destino`. Hundreds of thousands of
// lines a run: no text per field or per line in between.
void acrescentarLinhaIntercambio(std::string& destino, const TabelaIntercambio& tabela,
                                 const std::vector<db::Value>& valores);

// An amount field as the export writes it: "-" for a negative amount,
// digits, and a comma with at most two decimals. Refused with the reason
// (std::runtime_error): a point ("1234.50" read with the point as a
// thousands mark would store a hundred times the amount), a third decimal
// (the column would round it away), anything but digits, and an amount past
// what the money type holds (it would wrap into another amount).
Currency lerValorIntercambio(QStringView texto);

// Reads the fields of one line in order. Reading never passes the end of the
// line: a field without its "|" yields the rest of the line.
class LeitorLinhaIntercambio {
public:
    explicit LeitorLinhaIntercambio(QStringView linha);
    // The next field; Posicao then stands on its "|".
    QString lerCampo();
    bool fim() const { return posicao_ >= linha_.size(); }
    // Fields in the line: the count of "|" (a last field without one counts).
    static int contarCampos(QStringView linha);

private:
    QStringView linha_;
    qsizetype posicao_ = 0;
};

// The line's fields, checked against the table: a line whose count of fields
// differs from the record's is refused (std::runtime_error naming the table
// and the counts). CR LF or LF at the end are dropped first.
QStringList lerLinhaIntercambio(const TabelaIntercambio& tabela, QStringView linha);

// The name of the interchange set's mark and hidden files (MarcaConjunto).
inline const QString kConjuntoIntercambio = QStringLiteral("INTERCAMBIO");

// The record of what an export wrote, one more file of its set
// ("<UG>CONFERENCIA<MMAAAA>.txt"): a line per file, "<name>|<lines>|<bytes>|
// <SHA-256>|", then "FIM|<files>|". A copy cut short (a full or failing
// stick) or a file emptied afterwards no longer matches it, and the import
// refuses the set before it deletes anything. Sets written without it (by an
// older version, or by another program) are read as they come.
inline const QString kArquivoConferencia = QStringLiteral("CONFERENCIA");

struct ArquivoConferido {
    QString nome;      // the file's name in the folder
    qint64 linhas = 0; // its lines (LF bytes)
    qint64 bytes = 0;  // its size
    QByteArray resumo; // SHA-256 of its bytes, in hexadecimal
};

// A file's lines that hold text, without their CR, each with its number in
// the file (blank lines counted, not returned).
struct LinhaNumerada {
    int numero = 0;
    QByteArray texto;
};
std::vector<LinhaNumerada> linhasNumeradas(const QByteArray& bytes);

// The record's bytes for these files.
QByteArray textoConferencia(const std::vector<ArquivoConferido>& arquivos);
// The files a record names; std::runtime_error with the line and why when
// the record itself is damaged or cut (its last line missing).
std::vector<ArquivoConferido> lerConferencia(const QByteArray& bytes);
// The file's bytes against what the record says of them: empty when they
// agree, otherwise what differs (a file whose line breaks alone were
// converted from CRLF to LF, that was written again in UTF-16, or that was
// given UTF-8's byte-order mark, is said to be so). A file that lacks only
// the line end of its last line holds every line the export wrote, whole:
// it agrees.
QString conferirArquivoExportado(const ArquivoConferido& registrado, const QByteArray& bytes);

// When the bytes begin with UTF-8's byte-order mark (EF BB BF), which no
// interchange file carries, what they are: the mark, and the text after it
// in Windows-1252 (an editor or a copy put the mark before the file as the
// export wrote it), in UTF-8, or without accents. Empty without the mark.
QString marcaUtf8NoInicio(const QByteArray& bytes);

// Whether the bytes are UTF-16 text (two bytes a character, with or
// without its byte-order mark), which no interchange file is.
bool textoUtf16(const QByteArray& bytes);

// The refusal of a file written in UTF-16.
inline const QString kArquivoEmUtf16 = QStringLiteral(
    "o arquivo está em UTF-16 (dois bytes por caractere), e os arquivos de intercâmbio são "
    "gravados em Windows-1252: grave-o de novo em Windows-1252 (ANSI) ou exporte a competência outra vez");

// The interchange files of a run, written as one set (ConjuntoArquivos): each
// file under a hidden temporary name until concluir() puts them all in place;
// after any failure, or a kill, the folder holds one whole set.
class ConjuntoArquivosIntercambio {
public:
    explicit ConjuntoArquivosIntercambio(QString pasta);
    ~ConjuntoArquivosIntercambio();
    ConjuntoArquivosIntercambio(const ConjuntoArquivosIntercambio&) = delete;
    ConjuntoArquivosIntercambio& operator=(const ConjuntoArquivosIntercambio&) = delete;

    // Creates the file (empty) and returns its index for escrever().
    int criar(const QString& nomeArquivo);
    // Writes one line, Windows-1252, with CR LF.
    void escrever(int arquivo, const QString& linha);
    // Writes one record's line (acrescentarLinhaIntercambio).
    void escrever(int arquivo, const TabelaIntercambio& tabela, const std::vector<db::Value>& valores);
    // The set also gets the record of what it wrote, under this file name,
    // written last (kArquivoConferencia).
    void registrarConferencia(const QString& nomeArquivo) { conferencia_ = nomeArquivo; }
    // Flushes and closes every file, writes the record when one was asked
    // for, then renames them all.
    void concluir();
    int quantidade() const { return static_cast<int>(arquivos_.size()); }
    // ConjuntoArquivos::aposPasso.
    std::function<void(int)>& aposPasso() { return conjunto_.aposPasso; }

private:
    struct Arquivo {
        QString final;
        QString temporario;
        std::FILE* fp = nullptr;
        qint64 linhas = 0;
        qint64 bytes = 0;
        std::unique_ptr<QCryptographicHash> resumo;
    };
    void fechar();
    void gravar(Arquivo& a, const char* bytes, std::size_t n);
    QString pasta_;
    ConjuntoArquivos conjunto_;
    std::string linha_; // reused by every record
    std::vector<Arquivo> arquivos_;
    QString conferencia_;
};

// The condition of a restos a pagar liquidation (alias l) whose commitment
// belongs to one of `orgaos` (a sub-select of organ codes), matched on both
// key columns so each row finds its commitment through the key's index.
inline QString restoDosOrgaos(const QString& orgaos)
{
    return QStringLiteral("exists (select 1 from TBRESTOSAPG r where r.NEMP = l.EMPENHO and r.ANO = l.ANO and "
                          "r.ORGAO in %1)")
        .arg(orgaos);
}

} // namespace tavrin::intercambio
