// Budget revenue: the law's forecast and the collection, rolled up over the
// levels of the revenue code into TBRECFOR, and their control, bank and
// revenue accounts.
#include "accounting/atualizacao/PassosAtualizacao.h"

#include "db/Query.h"

#include <map>
#include <optional>
#include <tuple>

namespace tavrin::atualizacao {

namespace {

const QString kSqlPrevisao = QStringLiteral(R"(
select CODIGO, VL_LEIATUAL, TIPO_LANC from TBLOARECEITA where ANOLOA = :ano %1 order by ANOLOA, CODIGO)");
// The LOA years other than the exercise's that hold a forecast.
const QString kSqlPrevisaoOutrosAnos = QStringLiteral(R"(
select distinct ANOLOA from TBLOARECEITA where ANOLOA <> :ano %1 order by ANOLOA)");
const QString kFiltroUnidade = QStringLiteral("and UND_GESTORA = :ug");

// A budget receipt whose revenue code is not the NREC of its revenue account.
const QString kSqlConferencia = QStringLiteral(R"(
select c.CODIGO, c.CODRECEITA, c.VALOR, c.MMAA from TBCAIXA c join TBPCONTAS p on c.CHAVE = p.CODIGO
where c.RD = 1 and c.OE = 1 and c.CODRECEITA <> p.NREC order by c.CODIGO)");

const QString kSqlNrec = QStringLiteral("select CODIGO, NREC from TBPCONTAS where NREC is not null");

QString semBrancosFinais(QString s)
{
    while (s.endsWith(u' '))
        s.chop(1);
    return s;
}

const QString kContaContrapartidaPrevisao = QStringLiteral("9966000000");

// The control account of a forecast row.
QString contaPrevisao(const QString& codigo, int tipoLanc)
{
    if (codigo.startsWith(u'7'))
        return QStringLiteral("7277000000");
    if (tipoLanc != 1)
        return QStringLiteral("9777000000");
    return codigo.left(2) + QStringLiteral("77000000");
}

// A forecast kept only under another LOA year is booked nowhere by the
// exercise's update: the run says so instead of ending as if it had booked
// it.
void avisarPrevisaoDeOutroAno(EstadoAtualizacao& e, bool daUnidade)
{
    db::Query q(e.banco, &e.t);
    q.setSql(kSqlPrevisaoOutrosAnos.arg(daUnidade ? kFiltroUnidade : QString()));
    q.bind(QStringLiteral("ano"), e.ano);
    if (daUnidade)
        q.bind(QStringLiteral("ug"), e.p.unidadeGestora);
    e.abrir(q);
    QStringList anos;
    for (; !q.eof(); q.next())
        anos << q.field(0).asString().trimmed();
    if (!anos.isEmpty())
        e.linha(kMsgPrevisaoOutroAno.arg(anos.join(QStringLiteral(", ")), e.ano));
}

} // namespace

void AtualizarReceitaPrevista(EstadoAtualizacao& e)
{
    db::Query q(e.banco, &e.t);
    const bool daUnidade = e.p.indiceEscopo == GrupoTrabalho;
    q.setSql(kSqlPrevisao.arg(daUnidade ? kFiltroUnidade : QString()));
    q.bind(QStringLiteral("ano"), e.ano);
    if (daUnidade)
        q.bind(QStringLiteral("ug"), e.p.unidadeGestora);
    e.abrir(q);
    e.iniciarProgresso(q.recordCount());
    if (q.eof())
        avisarPrevisaoDeOutroAno(e, daUnidade);
    const Periodo anterior{false, false}; // earlier months, outside the window
    for (; !q.eof(); q.next()) {
        const QString codigo = q.field(QStringLiteral("CODIGO")).asString().trimmed();
        const Currency lei = q.field(QStringLiteral("VL_LEIATUAL")).asCurrency();
        for (const QString& nivel : niveisCodigo(codigo))
            e.recFor.linha(nivel).valorLei += lei;
        const QString controle = contaPrevisao(codigo, q.field(QStringLiteral("TIPO_LANC")).asInt());
        const std::pair<QString, Lado> postagens[] = {{controle, Lado::Debito},
                                                      {kContaContrapartidaPrevisao, Lado::Credito}};
        for (const auto& [conta, lado] : postagens) {
            const ResultadoConta r = AtualizarContaPorClassificacao(e.contas, true, conta, lado, anterior, lei, e.mes);
            if (!r)
                e.linha(QStringLiteral("Atualização Receita Prevista - ") + r.MensagemErroAtualizacao);
        }
        e.avancar();
    }
}

void AtualizarReceitaArrecadada(EstadoAtualizacao& e)
{
    // Collected amounts per revenue code, kind, accounts and month of MMAA,
    // up to the competência (a text comparison within the year; month 00
    // included).
    // Summed per revenue code, kind, kind of revenue entry, accounts and
    // month, in that order.
    using Chave = std::tuple<QString, int, std::optional<int>, int, int, QString>;
    std::map<Chave, Currency> somas;
    for (const GrupoCaixa& g : gruposCaixa(e))
        if (g.rd == 1 && g.oe == 1 && g.codReceita && g.ateCompetencia && g.escopoConta)
            somas[{semBrancosFinais(*g.codReceita), g.tipo, g.tipoLanRec, g.codConta, g.chave, g.mmaa.left(2)}] +=
                g.valor;
    e.iniciarProgresso(int(somas.size()));
    for (const auto& [k, soma] : somas) {
        const auto& [codReceita, tipo, tipoLanRec, codConta, chave, mesMmaa] = k;
        const int mes = mesMmaa.toInt();
        // A revenue entry and the reversal of a deduction add; a deduction,
        // the reversal of a revenue and anything else subtract.
        const bool positivo = (tipo == 1 && tipoLanRec == 1) || (tipo == 2 && tipoLanRec > 1);
        const Currency valor = positivo ? soma : -soma;
        const Periodo periodo = periodoDoMes(mes, e.mes);
        for (const QString& nivel : niveisCodigo(codReceita.trimmed())) {
            LinhaRecFor& l = e.recFor.linha(nivel);
            l.valorAtMes += valor;
            if (periodo.doMes)
                l.valorMes += valor;
            if (periodo.bimestre)
                l.valorBim += valor;
        }
        const int sinal = positivo ? 1 : 2;
        const ResultadoConta banco = AtualizarContaPorCodigo(e.contas, sinal, soma, Lado::Debito, periodo, codConta);
        if (!banco)
            e.linha(banco.MensagemErroAtualizacao);
        const ResultadoConta receita = AtualizarContaPorCodigo(e.contas, sinal, soma, Lado::Credito, periodo, chave);
        if (!receita)
            e.linha(receita.MensagemErroAtualizacao);
        e.avancar();
    }
}

void ConferirReceitaCaixa(EstadoAtualizacao& e)
{
    // The receipts' revenue codes against their accounts' NREC in the
    // treasury's groups first: the rows are listed only when a group differs
    // (texts compared as the database does, trailing blanks aside).
    QHash<int, QString> nrec;
    {
        db::Query q(e.banco, &e.t);
        q.setSql(kSqlNrec);
        e.abrir(q);
        for (; !q.eof(); q.next())
            nrec.insert(q.field(0).asInt(), semBrancosFinais(q.field(1).asString()));
    }
    bool difere = false;
    for (const GrupoCaixa& g : gruposCaixa(e)) {
        if (g.rd != 1 || g.oe != 1 || !g.codReceita)
            continue;
        const auto conta = nrec.constFind(g.chave);
        if (conta != nrec.cend() && *conta != semBrancosFinais(*g.codReceita)) {
            difere = true;
            break;
        }
    }
    if (!difere)
        return;
    db::Query q(e.banco, &e.t);
    q.setSql(kSqlConferencia);
    e.abrir(q);
    for (; !q.eof(); q.next())
        e.linha(QStringLiteral("ERRO..........: O sistema encontrou um erro na Rec. Orc: ") +
                q.field(QStringLiteral("CODRECEITA")).asString() + QStringLiteral("| Valor R$ ") +
                q.field(QStringLiteral("VALOR")).asCurrency().format(u"#,##0.00") + QStringLiteral("| Compet: ") +
                q.field(QStringLiteral("MMAA")).asString() + QStringLiteral("| Controle: ") +
                q.field(QStringLiteral("CODIGO")).asString() +
                QStringLiteral(" | Exclua esta Receita e à insira novamente."));
}

} // namespace tavrin::atualizacao
