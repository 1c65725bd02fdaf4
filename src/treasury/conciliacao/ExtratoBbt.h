#pragma once
// The bank statement file (".bbt") and its import into tbConfConciliacao.
//
// A .bbt file holds one statement line per text line, each of at least
// twelve ';'-terminated fields (field 2 of the first line: the account
// number; 4 the date DDMMYYYY; 8 the document, characters 7-17; 9 the line
// code, "000" opening and "999" closing balance; 10 the text; 11 the amount
// in cents; 12 "C" or "D"). The file is UTF-8 text when its bytes are valid
// UTF-8, otherwise Windows-1252 (the bank's "ANSI" file); CRLF or LF.
//
// The reader checks every line before anything is written: a malformed
// line, a control character (TAB aside) in a field included, refuses the
// whole file, naming its line. The import then replaces
// the account's lines of the competência in one transaction, so a refused
// file or a failed write keeps the lines imported before.
#include "core/Currency.h"
#include "core/Interaction.h"

#include <QByteArray>
#include <QDate>
#include <QString>
#include <stdexcept>
#include <vector>

namespace tavrin {

namespace db {
class Database;
}

// One statement line, as stored (column names of tbConfConciliacao).
struct LinhaExtrato {
    QDate DATA;
    QString DOCUMENTO;       // 11 characters at most
    QString COD_LANCAMENTO;  // 5 at most
    QString DESC_LANCAMENTO; // 50 at most
    Currency VALOR;
    QString TIPO; // "C" credit, anything else a debit; 1 at most
};

struct ExtratoBbt {
    QString conta; // field 2 of the first line
    std::vector<LinhaExtrato> linhas;
};

// A line the reader refuses: its number (from 1) and what is wrong.
class ErroLinhaExtrato : public std::runtime_error {
public:
    ErroLinhaExtrato(int linha, const QString& motivo)
        : std::runtime_error(motivo.toStdString()), linha_(linha), motivo_(motivo)
    {}
    int linha() const { return linha_; }
    const QString& motivo() const { return motivo_; }

private:
    int linha_;
    QString motivo_;
};

// Reads a whole file's bytes; throws ErroLinhaExtrato. Trailing empty lines
// are skipped; an empty file has no account and no line.
ExtratoBbt lerExtratoBbt(const QByteArray& bytes);

extern const QString kMsgContaNaoLocalizadaExtrato;
extern const QString kMsgFalhaLeituraExtrato;
extern const QString kMsgErroImportacaoExtrato;
extern const QString kMsgImportacaoExtratoConcluida;
extern const QString kMsgBancoNaoImportado;
QString mensagemExtratoOutraConta(const QString& conta);

struct ResultadoImportacao {
    bool importado = false;
    QString mensagem;
    MsgIcon icone = MsgIcon::None;
    int linhas = 0;
};

// Imports `arquivo` as the statement of the work group's active bank account
// `codigoConta` (digits) for `competencia`; nothing is changed unless the
// whole file is read and written.
ResultadoImportacao importarExtratoBbt(db::Database& banco, const QString& codigoConta, const QString& arquivo,
                                       const QString& competencia, int grupoTrabalho, const QString& operador,
                                       const QDate& hoje);

} // namespace tavrin
