/*
 * Reads and words what the decree screen shows around its lines: lists, totals, date checks and
 * appropriation lookups. The competência travels as text with month and year, such as 032024, and
 * is compared in that form with the MMAA column. Both totals functions read the same grouped query
 * and add its rows through one helper, and the text functions at the end turn those totals into
 * captions. The two lookups share a row reader that counts on the column order of their queries,
 * and they warn the user themselves before returning nothing.
 */
#include "execution/TelaDecreto.h"

#include "core/Funcoes.h"
#include "core/Interaction.h"
#include "db/Dataset.h"
#include "db/Query.h"
#include "db/Rotulos.h"

namespace tavrin {

namespace {

const QString kSqlDiario = QStringLiteral("select first 1 DECRETO_DIARIO from TBEMPRESA where UND_GESTORA = :unidade");
// Annulment lines are left out before grouping, so VALOR is the credit opened, and a decree made
// only of type A lines is not listed. Lines of one decree with different dates or laws show as
// separate rows.
const QString kSqlListaDecreto = QStringLiteral(R"(
select numero, ano, data, sum(valor) valor, lei from tbdecreto
 where tipo <> 'A' and mmaa = :mmaa
 group by numero, ano, data, lei order by numero, ano, data, lei)");
const QString kSqlUltimo = QStringLiteral(R"(
select first 1 numero, ano from tbdecreto where mmaa = :mmaa
 group by numero, ano, data, lei order by numero desc, ano, data, lei)");
const QString kSqlLinhas = QStringLiteral("select * from tbDecreto where numero = :numero order by %1");
const char* const kOrdens[] = {"numero, data", "orgao, numero, data", "acao, numero, data", "ndesp, numero, data",
                               "valor, numero, data"};
// %1 takes nothing or a where clause. The callers read the columns by position (0 TIPO, 1 MMAA, 2
// VALOR, 3 to 5 the SF, EA and OC sums), so a change of order here must be matched there.
const QString kSqlTotaisDecreto = QStringLiteral(R"(
select TIPO, MMAA, sum(VALOR), sum(VALOR_SF), sum(VALOR_EA), sum(VALOR_OC) from TBDECRETO %1 group by TIPO, MMAA)");
// Characters 5 and 6 of NDESP hold the element: 3190091100 gives 09 and is left out. The unit is
// reached through the órgão codes that TBORGAO assigns to it.
const QString kSqlDotacaoDecreto = QStringLiteral(R"(
select first 1 d.ORGAO, d.FUNCAO, d.SUBFUNCAO, d.PROGRAMA, d.ACAO, d.NDESP, d.FONTE, d.ANOLOA, d.SEQUENCIA
  from TBLOADESPESAS d
 where substring(d.NDESP from 5 for 2) <> '09' and d.ANOLOA = :ano and d.SEQUENCIA = :sequencia
   and d.ORGAO in (select distinct CODIGO from TBORGAO where UND_GESTORA = :unidade))");

// Several appropriations can share ação, natureza and fonte, so the order by decides which one is
// kept: the lowest órgão, then the lowest função and so on.
const QString kSqlDotacaoDecretoAcao = QStringLiteral(R"(
select first 1 d.ORGAO, d.FUNCAO, d.SUBFUNCAO, d.PROGRAMA, d.ACAO, d.NDESP, d.FONTE, d.ANOLOA, d.SEQUENCIA
  from TBLOADESPESAS d
 where substring(d.NDESP from 5 for 2) <> '09' and d.ANOLOA = :ano
   and d.ACAO = :acao and d.NDESP = :ndesp and d.FONTE = :fonte
   and d.ORGAO in (select distinct CODIGO from TBORGAO where UND_GESTORA = :unidade)
 order by d.ORGAO, d.FUNCAO, d.SUBFUNCAO, d.PROGRAMA, d.ACAO, d.NDESP, d.FONTE)");

// Takes columns 0 to 6 as the key, 7 as the year and 8 as the sequence, which is the select order
// of both lookup texts.
std::optional<Dotacao> dotacaoDe(db::Query& q)
{
    if (q.isEmpty())
        return std::nullopt;
    auto t = [&q](int i) { return q.field(i).asString().trimmed(); };
    return Dotacao{t(0), t(1), t(2), t(3), t(4), t(5), t(6), t(7), q.field(8).asInt(), {}};
}

// VALOR goes to the one total its type names, and a type other than S, E, X or A adds it to none.
// The SF, EA and OC sums are added whatever the type.
void somar(TotaisDecretos& t, const QString& tipo, Currency valor, Currency sf, Currency ea, Currency oc)
{
    if (tipo == QLatin1String("S"))
        t.suplementacao += valor;
    else if (tipo == QLatin1String("E"))
        t.especial += valor;
    else if (tipo == QLatin1String("X"))
        t.extraordinario += valor;
    else if (tipo == QLatin1String("A"))
        t.anulacao += valor;
    t.superavit += sf;
    t.excesso += ea;
    t.operacaoCredito += oc;
}

QString textoData(const QDate& d)
{
    return d.toString(QStringLiteral("dd/MM/yyyy"));
}

} // namespace

bool decretoDiario(db::Database& banco, const QString& unidade)
{
    return banco.value(kSqlDiario, {{QStringLiteral("unidade"), unidade}}).asString().trimmed() == QLatin1String("S");
}

void listarDecretos(db::Dataset& lista, const QString& competencia)
{
    lista.close();
    // Parameters of the previous command are dropped before the new text is set, so that mmaa is
    // the one bound at open.
    lista.clearParams();
    lista.setCommandText(kSqlListaDecreto);
    lista.setParam(QStringLiteral("mmaa"), competencia);
    lista.open();
    db::rotularCampos(lista, {{"NUMERO", "Número"},
                              {"ANO", "Ano"},
                              {"DATA", "Data"},
                              {"VALOR", "Valor do Decreto R$"},
                              {"LEI", "Nº da LEI"}});
}

void listarLinhasDecreto(db::Dataset& linhas, const QString& numero, int ordem)
{
    linhas.close();
    linhas.clearParams();
    // The order is put into the text, as a column list cannot be a bound parameter. It comes from
    // kOrdens alone, and an index outside 0 to 4 falls back to the first: 7 sorts by numero, data.
    linhas.setCommandText(kSqlLinhas.arg(QLatin1String(kOrdens[ordem >= 0 && ordem < 5 ? ordem : 0])));
    linhas.setParam(QStringLiteral("numero"), numero);
    linhas.open();
    db::rotularCampos(linhas, {{"NUMERO", "Número"},
                               {"ANO", "Ano"},
                               {"DATA", "Data"},
                               {"VALOR", "Valor R$"},
                               {"TIPO", "Tipo"},
                               {"ORGAO", "Órgão"},
                               {"FUNCAO", "Função"},
                               {"SUBFUNCAO", "Sub Função"},
                               {"PROGRAMA", "Programa"},
                               {"ACAO", "Ação"},
                               {"NDESP", "Natureza da Despeasa"},
                               {"FONTE", "Fonte"},
                               {"VALOR_SF", "Decreto por Superáviti R$"},
                               {"VALOR_EA", "Decreto por Execesso R$"},
                               {"VALOR_AD", "Decreto porAnulação R$"},
                               {"VALOR_OC", "Decreto por Op. Crédito R$"},
                               {"LEI", "Lei"}});
}

QString rotuloUltimoDecreto(db::Database& banco, const QString& competencia)
{
    const int mes = competencia.left(2).toInt();
    // January has no earlier month in the same year, and a competência that does not start with a
    // number gives 0, so both end here. 032024 goes on as 02 plus 2024, that is 022024.
    if (mes <= 1)
        return {};
    db::Query q(banco);
    q.setSql(kSqlUltimo);
    q.bind(QStringLiteral("mmaa"), CompletarZeros(mes - 1, 2) + competencia.mid(2, 4));
    q.open();
    return QStringLiteral("Último Decreto do mês Anterior: ") + q.field(0).asString().trimmed() + QLatin1Char('/') +
           q.field(1).asString().trimmed();
}

PaineisDecretos totaisDecretos(db::Database& banco, const QString& competencia)
{
    PaineisDecretos p;
    db::Query q(banco);
    q.setSql(kSqlTotaisDecreto.arg(QString()));
    q.open();
    for (; !q.eof(); q.next()) {
        const QString tipo = q.field(0).asString().trimmed();
        const Currency v = q.field(2).asCurrency(), sf = q.field(3).asCurrency(), ea = q.field(4).asCurrency(),
                       oc = q.field(5).asCurrency();
        // The query groups by type and month, so one pass fills both panels. With S rows of 100
        // for 012024 and 50 for 022024, competência 022024 gives 150 in the first panel and 50 in
        // the second.
        somar(p.ateCompetencia, tipo, v, sf, ea, oc);
        if (q.field(1).asString().trimmed() == competencia)
            somar(p.naCompetencia, tipo, v, sf, ea, oc);
    }
    return p;
}

SaldoDecreto saldoDecreto(db::Database& banco, const QString& numero)
{
    SaldoDecreto s;
    db::Query q(banco);
    q.setSql(kSqlTotaisDecreto.arg(QStringLiteral("where NUMERO = :numero")));
    q.bind(QStringLiteral("numero"), numero);
    q.open();
    for (; !q.eof(); q.next())
        somar(s.totais, q.field(0).asString().trimmed(), q.field(2).asCurrency(), q.field(3).asCurrency(),
              q.field(4).asCurrency(), q.field(5).asCurrency());
    // Annulments alone are weighed against the credits; superávit, excesso and operação de crédito
    // are summed for display and do not enter. With S 600, E 400 and A 1000 the decree balances,
    // with A 900 it does not.
    s.equilibrado = s.totais.anulacao == s.totais.suplementacao + s.totais.especial + s.totais.extraordinario;
    return s;
}

// The first two rules end the check at once, so the later comparisons work on a real date inside
// the competência. The others each show their message and go on, so the user may see more than one
// in a single call.
bool verificarDataDecreto(const ContextoDecreto& c, const QDate& data, bool diario)
{
    if (!data.isValid()) {
        ui().warning(kMsgDataDecretoInvalida, kCaptionSistema);
        return false;
    }
    if (data.toString(QStringLiteral("MMyyyy")) != c.competencia) {
        ui().warning(kMsgDataDecretoCompetencia, kCaptionSistema);
        return false;
    }
    bool ok = true;
    if (data > c.hoje) {
        ui().warning(QStringLiteral("A data do Decreto ") + textoData(data) +
                         QStringLiteral(" não pode ser maior que a data atual ") + textoData(c.hoje),
                     kCaptionSistema);
        ok = false;
    }
    // The processing date itself is accepted: with 10/03, the 9th fails and the 10th passes. An
    // unset date is invalid in QDate and switches the rule off.
    if (diario && c.dataProcessamento.isValid() && data < c.dataProcessamento) {
        ui().warning(QStringLiteral("A data do Decreto ") + textoData(data) +
                         QStringLiteral(" é inferior a data de processamento. ") + textoData(c.dataProcessamento),
                     kCaptionSistema);
        ok = false;
    }
    // Here the day itself is refused too: with the sending on 10/03, the first accepted date is
    // 11/03.
    if (diario && c.dataEnvioTCE.isValid() && data <= c.dataEnvioTCE) {
        ui().warning(kMsgDataDecretoTCE, kCaptionSistema);
        ok = false;
    }
    return ok;
}

std::optional<Dotacao> dotacaoDoDecreto(db::Database& banco, const ContextoDecreto& c, const QString& codigoReduzido)
{
    bool numero = false;
    const qlonglong codigo = codigoReduzido.trimmed().toLongLong(&numero);
    // Blank or non-numeric text skips the query and ends in the same message as an unknown code.
    if (numero) {
        db::Query q(banco);
        q.setSql(kSqlDotacaoDecreto);
        q.bind({{QStringLiteral("ano"), c.ano()},
                {QStringLiteral("unidade"), c.unidade},
                {QStringLiteral("sequencia"), codigo}});
        q.open();
        if (auto d = dotacaoDe(q))
            return d;
    }
    ui().warning(kMsgSequenciaNaoCadastrada, kCaptionSistema);
    return std::nullopt;
}

QList<CampoChaveDecreto> camposChaveDecreto(const QString& versaoFonte)
{
    // The version is written into the text instead of bound, since the list leaves here as a plain
    // SQL string. Its apostrophes are removed so that they cannot end the literal early.
    const QString fonte = QStringLiteral("select CODIGO, DESCR from TBFONTE where ATIVA = 'S' and VERSAO = '%1' "
                                         "order by CODIGO")
                              .arg(QString(versaoFonte).remove(QLatin1Char('\'')));
    return {
        {QStringLiteral("Órgão"), QStringLiteral("Orgao"), 5,
         QStringLiteral("select CODIGO, DESCR from TBORGAO order by CODIGO")},
        {QStringLiteral("Função"), QStringLiteral("Funcao"), 2,
         QStringLiteral("select CODIGO, DESCR from TBFUNCAO order by CODIGO")},
        {QStringLiteral("Sub Função"), QStringLiteral("SubFuncao"), 3,
         QStringLiteral("select CODIGO, DESCR from TBSUBFUNCAO where CODIGO not in ('601', '602', '603', '604') "
                        "order by CODIGO")},
        {QStringLiteral("Programa"), QStringLiteral("Programa"), 4,
         QStringLiteral("select CODIGO, DESCR from TBPROGRAMA order by CODIGO")},
        {QStringLiteral("Ação"), QStringLiteral("Acao"), 4,
         QStringLiteral("select CODIGO, DESCR from TBACAO order by CODIGO")},
        {QStringLiteral("Natureza da Despesa"), QStringLiteral("NDesp"), 10,
         QStringLiteral("select CODIGO, DESCR from TBNDESP where substring(CODIGO from 5 for 2) <> '09' order by "
                        "CODIGO")},
        {QStringLiteral("Fonte"), QStringLiteral("Fonte"), 3, fonte},
    };
}

std::optional<Dotacao> dotacaoDoDecretoPorAcao(db::Database& banco, const ContextoDecreto& c, const QString& acao,
                                               const QString& ndesp, const QString& fonte)
{
    db::Query q(banco);
    q.setSql(kSqlDotacaoDecretoAcao);
    q.bind({{QStringLiteral("ano"), c.ano()},
            {QStringLiteral("unidade"), c.unidade},
            {QStringLiteral("acao"), acao.trimmed()},
            {QStringLiteral("ndesp"), ndesp.trimmed()},
            {QStringLiteral("fonte"), fonte.trimmed()}});
    q.open();
    if (auto d = dotacaoDe(q))
        return d;
    ui().warning(kMsgFichaDecretoNaoCadastrada, kCaptionSistema);
    return std::nullopt;
}

namespace {

QString textoCreditos(const TotaisDecretos& t)
{
    return QStringLiteral("Suplementação: %1   Especial: %2   Extraordinário: %3")
        .arg(t.suplementacao.format(), t.especial.format(), t.extraordinario.format());
}

QString textoOrigens(const TotaisDecretos& t)
{
    return QStringLiteral("Anulação Dotação: %1   Superáviti Financ.: %2   Excesso Arrecad.: %3   Op. de Crédito: %4")
        .arg(t.anulacao.format(), t.superavit.format(), t.excesso.format(), t.operacaoCredito.format());
}

} // namespace

QString textoPaineisDecretos(const PaineisDecretos& p, const QString& competencia)
{
    const QString mesAno = competencia.left(2) + QLatin1Char('/') + competencia.mid(2, 4);
    return QStringLiteral("Créditos Adicionais até a competência : ") + mesAno + QLatin1Char('\n') +
           textoCreditos(p.ateCompetencia) + QLatin1Char('\n') + textoOrigens(p.ateCompetencia) +
           QStringLiteral("\nCréditos Adicionais na competência : ") + mesAno + QLatin1Char('\n') +
           textoCreditos(p.naCompetencia) + QStringLiteral("\nOrigem de Recurso na competência : ") + mesAno +
           QLatin1Char('\n') + textoOrigens(p.naCompetencia);
}

QString textoSaldoDecreto(const SaldoDecreto& s, const QString& numero, const QString& ano)
{
    const QString decreto = numero + QLatin1Char('/') + ano;
    // Lines are split by \r, the same break used inside the two balance messages, one of which
    // closes the text.
    return QStringLiteral("Creditos Adicionais - Decretos Nº: ") + decreto + QLatin1Char('\r') +
           textoCreditos(s.totais) + QStringLiteral("\rOrigem de Recursos - Decretos Nº: ") + decreto +
           QLatin1Char('\r') + textoOrigens(s.totais) + QLatin1Char('\r') + s.mensagem();
}

} // namespace tavrin
