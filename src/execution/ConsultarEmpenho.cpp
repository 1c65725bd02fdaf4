/*
 * Queries that feed the commitment consultation: a searchable list, three detail lists and the
 * totals of one commitment. The list is built from a common select followed by the condition of
 * the chosen search, whose enum value is the index into the condition table. The caller supplies
 * the datasets, which are closed, given new text and parameters, reopened and then labelled, so
 * the same ones can serve one search after another. The number of a commitment then drives the
 * detail lists and the totals, which do not depend on the list being open.
 */
#include "execution/ConsultarEmpenho.h"

#include "core/Funcoes.h"
#include "db/Database.h"
#include "db/Dataset.h"
#include "db/Query.h"
#include "db/Rotulos.h"

namespace tavrin {

namespace {

// Ends inside the where clause with a trailing blank, so that a condition starting with "and" can
// be appended. The inner joins leave out a commitment whose supplier or organ is not registered.
const QString kSqlBase = QStringLiteral(R"(
select e.NEMP, e.DATA, f.NOME, e.VALOR, o.DESCR, e.ACAO, e.NDESP, e.FONTE, e.NUMEROLICI, e.TPLICI, e.HISTORICO,
       e.COMP_HISTORICO
  from TBEMPENHO e join TBFORNEC f on f.CPFCNPJ = e.FORNECEDOR join TBORGAO o on o.CODIGO = e.ORGAO
 where o.UND_GESTORA = :unidade )");

// Indexed by int(busca), so the entries must follow the order of BuscaEmpenho; this is why Cpf and
// Cnpj each have one although the text is equal. An entry must use just the parameters that
// abrirConsultaEmpenhos sets for its search.
const QString kCondicao[] = {
    // Abertura
    QStringLiteral("and e.NEMP > :base and e.NEMP < :teto order by e.DATA, e.NEMP"),
    // Numero
    QStringLiteral(R"(and cast(e.NEMP as varchar(12)) like :padrao escape '\' order by e.NEMP)"),
    // NomeFornecedor
    QStringLiteral(R"(and f.NOME like :padrao escape '\' order by f.NOME)"),
    // Cpf and Cnpj
    QStringLiteral(R"(and e.FORNECEDOR like :padrao escape '\' order by e.FORNECEDOR)"),
    QStringLiteral(R"(and e.FORNECEDOR like :padrao escape '\' order by e.FORNECEDOR)"),
    // Historico
    QStringLiteral(
        R"(and (e.HISTORICO like :padrao escape '\' or e.COMP_HISTORICO like :padrao escape '\') order by f.NOME)"),
};

const QString kSqlAnulacoes = QStringLiteral(R"(
select es.CODIGO, es.EMPENHO, f.NOME, es.VALOR, es.LIQUIDADO
  from TBESTORNOEMP es join TBEMPENHO e on e.NEMP = es.EMPENHO join TBFORNEC f on f.CPFCNPJ = e.FORNECEDOR
 where es.EMPENHO = :nemp)");
// The subselect adds up the reversals of each liquidation without repeating its row, and stays
// null where there are none.
const QString kSqlLiquidacoes = QStringLiteral(R"(
select l.*, (select sum(x.VALOR) from TBESTORNOLIQ x where x.LIQUIDACAO = l.CODIGO) VL_EST_LIQ
  from TBLIQUIDACAO l where l.EMPENHO = :nemp order by l.MMAA, l.PARCELA)");
const QString kSqlPagamentos = QStringLiteral(R"(
select * from TBCAIXA where RD = 2 and OE = 1 and NEMP = :nemp order by DATAMOV, PARCELA)");

// Each total is a subselect of its own. Joining the tables instead would multiply rows: two
// liquidations and three payments would make six, and every sum would be inflated. Sums over no
// rows are null and become zero in moedaConsulta.
const QString kSqlTotais = QStringLiteral(R"(
select e.VALOR,
       (select sum(a.VALOR) from TBESTORNOEMP a where a.EMPENHO = e.NEMP) ANULADO,
       (select sum(c.VL_EMP) from TBCAIXA c where c.NEMP = e.NEMP and c.RD = 2 and c.OE = 1 and c.TPLANCAMENTO = 1) PAGO,
       (select sum(c.VL_EMP) from TBCAIXA c
         where c.NEMP = e.NEMP and c.RD = 2 and c.OE = 1 and c.TPLANCAMENTO <> 1) PAGO_ESTORNADO,
       (select sum(l.VALOR) from TBLIQUIDACAO l where l.EMPENHO = e.NEMP) LIQUIDADO,
       (select sum(x.VALOR) from TBESTORNOLIQ x
         where x.LIQUIDACAO in (select l.CODIGO from TBLIQUIDACAO l where l.EMPENHO = e.NEMP)) LIQ_ESTORNADO
  from TBEMPENHO e where e.NEMP = :nemp)");

// Clears the old parameters before setting the new text, so nothing from the dataset's previous
// use remains when it opens. The statement must have :nemp as its one parameter.
void abrir(db::Dataset& ds, const QString& sql, int nemp)
{
    ds.close();
    ds.clearParams();
    ds.setCommandText(sql);
    ds.setParam(QStringLiteral("nemp"), nemp);
    ds.open();
}

// Gives zero for a null column, such as the sum of payments of a commitment not yet paid.
Currency moedaConsulta(const db::Query& q, const char* campo)
{
    const db::Value v = q.field(QString::fromLatin1(campo));
    return v.isNull() ? Currency() : v.asCurrency();
}

} // namespace

// Returns the end of a supplier query together with the pattern for :padrao. With a filter, the
// clause brings its own order and ordem is ignored; without one, ordem is returned with a null
// pattern and there is no :padrao to bind.
ClausulaFornecedor clausulaFornecedor(FiltroCredor filtro, const QString& texto, const QString& ordem)
{
    switch (filtro) {
    case FiltroCredor::Nome:
        return {QStringLiteral(R"(and f.NOME like :padrao escape '\' order by f.NOME)"), escaparLike(texto) + u'%'};
    case FiltroCredor::Cpf:
    case FiltroCredor::Cnpj:
        // A CPF is stored with three zeros in front, so typing "123" searches for "000123%", while
        // a CNPJ is searched as typed. The % is added after escaparLike so that it keeps acting as
        // a wildcard.
        return {QStringLiteral(R"(and f.CPFCNPJ like :padrao escape '\' order by f.CPFCNPJ)"),
                (filtro == FiltroCredor::Cpf ? QStringLiteral("000") : QString()) + escaparLike(texto) + u'%'};
    case FiltroCredor::Nenhum:
        break;
    }
    return {ordem, QString()};
}

void abrirConsultaEmpenhos(db::Dataset& lista, BuscaEmpenho busca, const QString& texto, const QString& unidade,
                           int grupo)
{
    // An empty document would match every supplier, or every CPF, so the search falls back to the
    // opening list of the group. This must happen before busca picks the condition and the
    // parameters.
    if ((busca == BuscaEmpenho::Cpf || busca == BuscaEmpenho::Cnpj) && texto.isEmpty())
        busca = BuscaEmpenho::Abertura;
    const QString t = escaparLike(texto);
    lista.close();
    lista.clearParams();
    lista.setCommandText(kSqlBase + kCondicao[int(busca)]);
    lista.setParam(QStringLiteral("unidade"), unidade);
    switch (busca) {
    case BuscaEmpenho::Abertura:
        // Both ends are exclusive: group 3 lists the numbers from 3000001 to 3999999. The
        // conversion to qint64 comes before the multiplication, which would overflow an int from
        // group 2148 on.
        lista.setParam(QStringLiteral("base"), qint64(grupo) * 1000000);
        lista.setParam(QStringLiteral("teto"), qint64(grupo + 1) * 1000000);
        break;
    case BuscaEmpenho::Numero:
    case BuscaEmpenho::Cnpj:
        lista.setParam(QStringLiteral("padrao"), t + u'%');
        break;
    case BuscaEmpenho::Cpf:
        lista.setParam(QStringLiteral("padrao"), QStringLiteral("000") + t + u'%');
        break;
    case BuscaEmpenho::NomeFornecedor:
    case BuscaEmpenho::Historico:
        // Name and history match the text anywhere, unlike the number and document searches, which
        // match from the start. In the history condition the one :padrao serves both columns.
        lista.setParam(QStringLiteral("padrao"), u'%' + t + u'%');
        break;
    }
    lista.open();
    db::rotularCampos(lista, {{"NEMP", "Número"},
                              {"DATA", "Data"},
                              {"NOME", "Nome"},
                              {"VALOR", "Valor do Empenho R$"},
                              {"DESCR", "Órgão"},
                              {"ACAO", "Ação"},
                              {"NDESP", "Natureza da Despesa"},
                              {"FONTE", "Fonte"},
                              {"NUMEROLICI", "Licitação"},
                              {"TPLICI", "Modalidade"},
                              {"HISTORICO", "Histórico"}});
    // The complement is selected along with the history but kept out of the grid. The index is
    // checked first because the field is then fetched by name.
    if (lista.fieldIndex(QStringLiteral("COMP_HISTORICO")) >= 0)
        lista.field(QStringLiteral("COMP_HISTORICO")).setVisible(false);
}

// Opens the cancellations, liquidations and payments of one commitment, each in its own dataset.
// The payments include their reversals, as the statement does not filter TPLANCAMENTO.
void abrirDetalhesEmpenho(db::Dataset& anulacoes, db::Dataset& liquidacoes, db::Dataset& pagamentos, int nemp)
{
    abrir(anulacoes, kSqlAnulacoes, nemp);
    db::rotularCampos(anulacoes, {{"CODIGO", "Nº Estorno"},
                                  {"EMPENHO", "Nº do Empenho"},
                                  {"NOME", "Fornecedor"},
                                  {"VALOR", "Valor Estornado"},
                                  {"LIQUIDADO", "Liquidado (S/N)"}});
    abrir(liquidacoes, kSqlLiquidacoes, nemp);
    db::rotularCampos(liquidacoes, {{"EMPENHO", "Nº Empenho"},
                                    {"ANO", "Ano"},
                                    {"PARCELA", "Parcela"},
                                    {"DATA", "Data Liq."},
                                    {"VALOR", "Valor Liquidado R$"},
                                    {"VL_EST_LIQ", "Valor Estorno Liquidação R$"},
                                    {"DATANF", "Data NF"},
                                    {"NUMERONF", "Número NF"},
                                    {"SERIENF", "Série NF"},
                                    {"GRUPOFOLHA", "Cód. Agrup."},
                                    {"MMAA", "Competência"}});
    abrir(pagamentos, kSqlPagamentos, nemp);
    db::rotularCampos(pagamentos, {{"CODIGO", "Controle"},
                                   {"CODCONTA", "Conta Banco"},
                                   {"CHAVE", "Contra Part."},
                                   {"TPPAGO", "Fonte"},
                                   {"NEMP", "Nº Empenho"},
                                   {"VL_EMP", "Valor Empenho R$"},
                                   {"VALOR", "Valor  -  R$"},
                                   {"RD", "R/D"},
                                   {"OE", "O/E/T/C"},
                                   {"RETENCAO", "Retenção"},
                                   {"PARCELA", "Parcela"},
                                   {"CODRECEITA", "Receita"},
                                   {"NEMP_RP", "Nº Emp. RP"},
                                   {"ANO_RP", "Ano Emp. RP"},
                                   {"CHEQUE", "Cheque"},
                                   {"DOC_DEBAUT", "Doc. Deb.Aut."},
                                   {"DATAMOV", "Data "},
                                   {"TPLANCAMENTO", "Tipo Lançamento"},
                                   {"DC", "Deb/Cred"}});
}

// Returns gross amounts with their reversals beside them, not net ones, so any balance is left to
// the caller. An unknown commitment gives a default DetalheEmpenho.
DetalheEmpenho detalheEmpenho(db::Database& banco, int nemp)
{
    db::Query q(banco);
    q.setSql(kSqlTotais);
    q.bind(QStringLiteral("nemp"), nemp);
    q.open();
    if (q.isEmpty())
        return {};
    // The values are matched to the fields of DetalheEmpenho by position, so this order and the
    // struct's must change together.
    return {moedaConsulta(q, "VALOR"),          moedaConsulta(q, "ANULADO"),   moedaConsulta(q, "PAGO"),
            moedaConsulta(q, "PAGO_ESTORNADO"), moedaConsulta(q, "LIQUIDADO"), moedaConsulta(q, "LIQ_ESTORNADO")};
}

} // namespace tavrin
