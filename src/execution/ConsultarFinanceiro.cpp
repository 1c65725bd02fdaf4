/*
 * Runs the cash movement search for one of six keys and works out what the print dialog receives
 * for a row. The search picks a query by key, binds the work group and the typed value, opens the
 * list, then labels and hides its columns. The mapping to a document kind works on plain numbers
 * and touches neither the database nor the list. The two functions share no state, so the caller
 * carries the row's values from one to the other.
 */
#include "execution/ConsultarFinanceiro.h"

#include "core/Funcoes.h"
#include "db/Dataset.h"
#include "db/Rotulos.h"

namespace tavrin {

namespace {

// Ends inside its WHERE clause, with a trailing space, so that a key's "and ..." condition and
// then kOrdem can be appended. The inner join leaves out a movement whose FORNECEDOR has no row in
// TBFORNEC.
const QString kSqlBaseFinanceiro = QStringLiteral(R"(
select c.*, f.NOME from TBCAIXA c join TBFORNEC f on f.CPFCNPJ = c.FORNECEDOR
 where c.CODCONTA in (select CODIGO from TBPCONTAS where GRUPO_CONTA = :grupo) )");

// The code search also finds a movement through its counter-part account.
const QString kSqlCodigo = QStringLiteral(R"(
select c.*, f.NOME from TBCAIXA c join TBFORNEC f on f.CPFCNPJ = c.FORNECEDOR
 where (c.CODCONTA in (select CODIGO from TBPCONTAS where GRUPO_CONTA = :grupo)
        or c.CHAVE in (select CODIGO from TBPCONTAS where GRUPO_CONTA = :grupo))
   and c.CODIGO = :chave
 order by c.DATAMOV, c.CODIGO)");

const QString kOrdem = QStringLiteral(" order by c.DATAMOV, c.CODIGO");

} // namespace

void abrirConsultaFinanceiro(db::Dataset& lista, ChaveFinanceiro chave, const QString& texto, int grupo)
{
    const bool numerica =
        chave == ChaveFinanceiro::Codigo || chave == ChaveFinanceiro::Empenho || chave == ChaveFinanceiro::EmpenhoRP;
    db::Value valor(texto);
    // Number keys are compared as integers: " 123 " is bound as 123, while "12a" fails the
    // conversion and is bound as null. The other keys bind the text just as typed, spaces
    // included.
    if (numerica) {
        bool ok = false;
        const qint64 n = texto.trimmed().toLongLong(&ok);
        valor = ok ? db::Value(n) : db::Value(); // "= null" finds nothing
    }
    QString sql;
    switch (chave) {
    case ChaveFinanceiro::Codigo:
        sql = kSqlCodigo;
        break;
    case ChaveFinanceiro::Cheque:
        sql = kSqlBaseFinanceiro + QStringLiteral("and c.CHEQUE = :chave") + kOrdem;
        break;
    case ChaveFinanceiro::Empenho:
        sql = kSqlBaseFinanceiro + QStringLiteral("and c.NEMP = :chave") + kOrdem;
        break;
    case ChaveFinanceiro::EmpenhoRP:
        sql = kSqlBaseFinanceiro + QStringLiteral("and c.NEMP_RP = :chave") + kOrdem;
        break;
    case ChaveFinanceiro::Documento:
        sql = kSqlBaseFinanceiro + QStringLiteral("and c.DOC_DEBAUT = :chave") + kOrdem;
        break;
    case ChaveFinanceiro::NotaFiscal:
        sql = kSqlBaseFinanceiro + QStringLiteral("and c.NUMERONF = :chave") + kOrdem;
        break;
    }
    // The list may still hold an earlier search, so it is closed and its parameters dropped before
    // the new text goes in, and both parameters are bound before it opens.
    lista.close();
    lista.clearParams();
    lista.setCommandText(sql);
    lista.setParam(QStringLiteral("grupo"), grupo);
    lista.setParam(QStringLiteral("chave"), valor);
    lista.open();
    db::rotularCampos(lista, {{"CODIGO", "Controle"},
                              {"CODCONTA", "Conta Banco"},
                              {"CHAVE", "Contra Part."},
                              {"TPPAGO", "Fonte"},
                              {"VALOR", "Valor - R$"},
                              {"RD", "R/D"},
                              {"OE", "O/E/T/C"},
                              {"RETENCAO", "Retenção"},
                              {"NOME", "Fornecedor"},
                              {"NEMP", "Nº Empenho"},
                              {"VL_EMP", "Valor Empenho R$"},
                              {"PARCELA", "Parcela"},
                              {"CODRECEITA", "Receita"},
                              {"NEMP_RP", "Nº Emp. RP"},
                              {"ANO_RP", "Ano Emp. RP"},
                              {"CHEQUE", "Cheque"},
                              {"DOC_DEBAUT", "Doc. Deb.Aut."},
                              {"DATAMOV", "Data "},
                              {"TPLANCAMENTO", "Tipo Lançamento"},
                              {"DC", "Deb/Cred"},
                              {"DATANF", "Data NF"},
                              {"NUMERONF", "Número NF"},
                              {"SERIENF", "Série NF"},
                              {"ID", "Identificado"},
                              {"ESTORNO_ID", "Ident. Estornado"}});
    for (const char* oculta : {"FORNECEDOR", "FT_EXERCICIO", "DETALHE_FT"})
        if (lista.fieldIndex(QString::fromLatin1(oculta)) >= 0)
            lista.field(QString::fromLatin1(oculta)).setVisible(false);
}

// rd 3 is tested first because its result does not depend on oe and carries no list. For codigo
// 42, rd 1 with oe 1 gives kind 1 with the code and the list, while rd 1 with oe 2 gives kind 3
// with the list alone.
DocumentoMovimento documentoMovimento(int rd, int oe, bool comNempRp, int codigo)
{
    const QString lista = CompletarZeros(codigo, 7);
    if (rd == 3)
        return {7, codigo, std::nullopt};
    if (rd == 1 && oe == 1)
        return {1, codigo, lista};
    if (rd == 1 && oe == 2)
        return {3, std::nullopt, lista};
    if (rd == 2 && oe == 1)
        return {6, codigo, lista};
    // Only this pair looks at comNempRp: true gives kind 5 with the code, false gives kind 4
    // without it.
    if (rd == 2 && oe == 2)
        return comNempRp ? DocumentoMovimento{5, codigo, lista} : DocumentoMovimento{4, std::nullopt, lista};
    // Other kinds (RD 0 or 4) set nothing: the dialog keeps what it had.
    return {};
}

} // namespace tavrin
