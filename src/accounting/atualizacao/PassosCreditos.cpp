// Credit changes of the appropriations: reallocations received and given,
// and the decrees with their control accounts.
#include "accounting/atualizacao/PassosAtualizacao.h"

#include "db/Query.h"

#include <optional>

namespace tavrin::atualizacao {

namespace {

// The exercise's own credit changes only: the opening of the next exercise
// keeps the previous one's reallocations and decrees, which neither change
// this year's appropriations nor name one of them. MMAA is compared as text
// within the year.
const QString kSqlRemanejamentos = QStringLiteral(R"(
select ORGAO, FUNCAO, SUBFUNCAO, PROGRAMA, ACAO, NDESP, FONTE, TIPO, VALOR from TBREMANEJAMENTO
where MMAA <= :competencia and substring(MMAA from 3 for 4) = :ano order by CODIGO, TIPO)");

// The kinds X, S, E before A, each by date: every annulment is tested
// against an appropriation that already carries the year's additions.
const QString kSqlDecretos = QStringLiteral(R"(
select ORGAO, FUNCAO, SUBFUNCAO, PROGRAMA, ACAO, NDESP, FONTE, TIPO, VALOR, DATA from TBDECRETO
where extract(month from DATA) <= :mes and extract(year from DATA) = :ano order by TIPO desc, DATA)");

const QString kContaCreditosAbertos = QStringLiteral("4455000000");

ChaveDotacao chaveDe(const db::Query& q)
{
    auto t = [&q](const char* c) { return q.field(QString::fromLatin1(c)).asString().trimmed(); };
    return {t("ORGAO"), t("FUNCAO"), t("SUBFUNCAO"), t("PROGRAMA"), t("ACAO"), t("NDESP"), t("FONTE")};
}

// The control account of a decree kind and the side it is posted on; the
// counterpart 4455000000 takes the other side.
std::optional<std::pair<QString, Lado>> contaDecreto(const QString& tipo)
{
    if (tipo == u"S")
        return std::pair{QStringLiteral("4155000000"), Lado::Debito};
    if (tipo == u"E")
        return std::pair{QStringLiteral("4255000000"), Lado::Debito};
    if (tipo == u"X")
        return std::pair{QStringLiteral("4655000000"), Lado::Debito};
    if (tipo == u"A")
        return std::pair{QStringLiteral("4355000000"), Lado::Credito};
    return std::nullopt;
}

} // namespace

void AtualizarRemanejamento(EstadoAtualizacao& e)
{
    db::Query q(e.banco, &e.t);
    q.setSql(kSqlRemanejamentos);
    q.bind(QStringLiteral("competencia"), e.p.competencia);
    q.bind(QStringLiteral("ano"), e.ano);
    e.abrir(q);
    e.iniciarProgresso(q.recordCount());
    for (; !q.eof(); q.next()) {
        // A reallocation of an appropriation not in the year is passed over.
        if (DotacaoAtualizacao* d = e.dotacoes.localizar(chaveDe(q))) {
            const QString tipo = q.field(QStringLiteral("TIPO")).asString().trimmed();
            const Currency valor = q.field(QStringLiteral("VALOR")).asCurrency();
            if (tipo == u"S")
                d->remanDeb += valor;
            else if (tipo == u"A")
                d->remanCred += valor;
        }
        e.avancar();
    }
}

void AtualizarDecreto(EstadoAtualizacao& e)
{
    db::Query q(e.banco, &e.t);
    q.setSql(kSqlDecretos);
    q.bind(QStringLiteral("mes"), e.mes);
    q.bind(QStringLiteral("ano"), e.ano.toInt());
    e.abrir(q);
    e.iniciarProgresso(q.recordCount());
    for (; !q.eof(); q.next()) {
        const ChaveDotacao k = chaveDe(q);
        const QString tipo = q.field(QStringLiteral("TIPO")).asString().trimmed();
        const Currency valor = q.field(QStringLiteral("VALOR")).asCurrency();
        switch (AplicarDecretoDotacao(e.dotacoes, k, tipo, valor)) {
        case ModoOperacao::DotacaoNaoLocalizada:
            e.linha(QStringLiteral("ERRO:.......... Ficha Orçamentária não localizada: ") +
                    QStringList{k.orgao, k.funcao, k.subfuncao, k.programa, k.acao, k.ndesp, k.fonte}.join(u'-'));
            break;
        case ModoOperacao::SaldoInsuficiente:
            e.linha(QStringLiteral("ERRO:.......... Saldo da Ficha Orçamentária insuficiente: ") +
                    QStringList{k.orgao, k.acao, k.ndesp, k.fonte}.join(u'-'));
            break;
        case ModoOperacao::Feito:
            if (const auto conta = contaDecreto(tipo)) {
                const Periodo periodo = periodoDoMes(q.field(QStringLiteral("DATA")).asDate().month(), e.mes);
                const std::pair<QString, Lado> postagens[] = {
                    *conta, {kContaCreditosAbertos, conta->second == Lado::Debito ? Lado::Credito : Lado::Debito}};
                for (const auto& [codigo, lado] : postagens)
                    if (!AtualizarContaPorClassificacao(e.contas, true, codigo, lado, periodo, valor, e.mes))
                        e.linha(QStringLiteral("Atualização Decreto - ERRO......: ") + codigo +
                                QStringLiteral(" - Conta de Lançamento não localizada no Plano de Contas"));
            }
            break;
        }
        e.avancar();
    }
}

} // namespace tavrin::atualizacao
