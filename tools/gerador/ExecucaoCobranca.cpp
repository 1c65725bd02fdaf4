// The city's debt collection and the service of its own debt left from the
// year before, for ExecucaoAno: receipts of dívida ativa, of its fines and
// of its interest, under codes of the city's tax chart whose STN nature (of
// the 2018 to 2021 editions) is a dívida-ativa one, a resto a pagar of a
// debt element liquidated and paid, a firm's resto a pagar paid with its
// withholdings and a debt commitment whose liquidation is partly reversed.
// They come after the year's run, from a draw of their own, so that every
// other row of a seed stays as it was.
#include "CodigosReceitaAno.h"
#include "CadastrosAno.h"
#include "ExecucaoAno.h"

namespace tavrin::gerador {

namespace {

struct CobrancaFixa {
    const char *codigo, *stn, *descr;
    const char* modelo; // the tax whose revenue account the code's account copies
};
const CobrancaFixa kCobrancas[] = {
    {"1112500300", "1118011301", "IPTU - DIVIDA ATIVA", "1112500100"},
    {"1112500700", "1118011401", "IPTU - MULTAS DA DIVIDA ATIVA", "1112500100"},
    {"1114511800", "1118023401", "ISS - JUROS DE MORA DA DIVIDA ATIVA", "1114511100"},
};

// Elements of the debt's service whose restos the journal liquidates
// against the debt's liability.
const QStringList kElementosDivida = {QStringLiteral("71"), QStringLiteral("72"), QStringLiteral("73"),
                                      QStringLiteral("74"), QStringLiteral("75"), QStringLiteral("76"),
                                      QStringLiteral("77"), QStringLiteral("91")};

} // namespace

void ExecucaoAno::cobrarDividaAtiva(Sorteio& s)
{
    for (const CobrancaFixa& f : kCobrancas) {
        const Receita rc{QString::fromLatin1(f.codigo), QString::fromLatin1(f.stn), QString::fromLatin1(f.descr),
                         QStringLiteral("001")};
        cadastrarReceita(banco_, t_, m_.ano, rc.codigo, rc.stn, rc.descr, r_);
        const int conta = int(
            contaReceitaComo(banco_, t_, m_.contaReceita.at(QString::fromLatin1(f.modelo)), rc.codigo, rc.descr, r_));
        hoje_ = proximoDiaUtil(QDate(m_.ano, int(s.inteiro(2, 11)), int(s.inteiro(1, 28))), true);
        const Currency valor = s.centavos(20000, 400000);
        arrecadar(rc, conta, valor);
        // Forecast like every other code the year collects.
        arrecadado_[{rc.codigo, rc.fonte}] += valor;
    }
}

void ExecucaoAno::liquidarRestoDaDivida(Sorteio& s)
{
    std::vector<int> daDivida;
    for (std::size_t i = 0; i < m_.dotacoes.size(); ++i)
        if (kElementosDivida.contains(m_.dotacoes[i].ndesp.mid(4, 2)))
            daDivida.push_back(int(i));
    if (daDivida.empty())
        return; // the year's check names the missing one
    Resto r;
    r.dotacao = s.escolher(daDivida);
    const Dotacao& d = m_.dotacoes[std::size_t(r.dotacao)];
    r.grupo = m_.orgaos[std::size_t(d.orgao)].grupo;
    r.credor = m_.dividas.empty() ? 1 : m_.dividas.back().credor; // the bank loan
    // Past the numbers the year's other restos of the work group take, and
    // still within the hundred thousand a work group's commitments number
    // (a body's files merged into another keep five digits of each).
    r.nemp = r.grupo * 1000000 + 90000 + int(s.inteiro(1, 9999));
    const Currency valor = s.centavos(500000, 3000000);
    r.naoProcessado = valor;
    gravarResto(r, QDate(m_.ano - 1, 12, int(s.inteiro(1, 20))), valor, Currency(), Currency());
    restos_.push_back(r);
    Resto& resto = restos_.back();
    hoje_ = proximoDiaUtil(QDate(m_.ano, int(s.inteiro(3, 9)), int(s.inteiro(1, 15))));
    gravarLiquidacaoResto(resto, valor, s);
    hoje_ = proximoDiaUtil(hoje_.addDays(s.inteiro(3, 12)));
    pagarResto(resto, valor, false, s);
}

void ExecucaoAno::pagarRestoComRetencoes(Sorteio& s)
{
    // A firm's service of the executive (whose managing unit the court's
    // files are tested on), on ordinary resources where it has them.
    const QString ug = m_.ugDoGrupo(2);
    std::vector<int> servicos, ordinarios;
    for (std::size_t i = 0; i < m_.dotacoes.size(); ++i) {
        const Dotacao& d = m_.dotacoes[i];
        const Orgao& o = m_.orgaos[std::size_t(d.orgao)];
        if (o.ug != ug || m_.naturezas[std::size_t(d.natureza)].retencoes != Retencoes::ServicoPJ)
            continue;
        servicos.push_back(int(i));
        if (d.fonte == u"001")
            ordinarios.push_back(int(i));
    }
    std::vector<int> firmas;
    for (std::size_t i = 1; i < m_.credores.size(); ++i)
        if (m_.credores[i].pj)
            firmas.push_back(int(i));
    if (servicos.empty() || firmas.empty())
        return; // the year's check names the missing one
    Resto r;
    r.dotacao = s.escolher(ordinarios.empty() ? servicos : ordinarios);
    const Dotacao& d = m_.dotacoes[std::size_t(r.dotacao)];
    r.grupo = m_.orgaos[std::size_t(d.orgao)].grupo;
    r.credor = s.escolher(firmas);
    r.nemp = r.grupo * 1000000 + 80000 + int(s.inteiro(1, 9999));
    const Currency valor = s.centavos(300000, 2000000);
    r.processado = valor;
    gravarResto(r, QDate(m_.ano - 1, 12, int(s.inteiro(1, 20))), valor, valor, Currency());
    restos_.push_back(r);
    hoje_ = proximoDiaUtil(QDate(m_.ano, int(s.inteiro(2, 10)), int(s.inteiro(1, 20))));
    pagarResto(restos_.back(), valor, true, s, true);
}

void ExecucaoAno::estornarLiquidacaoDaDivida(Sorteio& s)
{
    std::vector<int> daDivida, comSaldo;
    for (std::size_t i = 0; i < m_.dotacoes.size(); ++i) {
        const Dotacao& d = m_.dotacoes[i];
        if (!kElementosDivida.contains(d.ndesp.mid(4, 2)))
            continue;
        daDivida.push_back(int(i));
        if (d.livre() >= Currency::fromUnits(1000))
            comSaldo.push_back(int(i));
    }
    if (daDivida.empty() || m_.dividas.empty())
        return; // the year's check names the missing one
    Plano p;
    p.dotacao = s.escolher(comSaldo.empty() ? daDivida : comSaldo);
    p.divida = int(s.inteiro(0, std::int64_t(m_.dividas.size()) - 1));
    p.credor = m_.dividas[std::size_t(p.divida)].credor;
    p.data = proximoDiaUtil(QDate(m_.ano, 12, int(s.inteiro(1, 8))), true);
    Dotacao& dotacao = m_.dotacoes[std::size_t(p.dotacao)];
    p.valor = s.centavos(500000, 3000000);
    // The free balance on the commitment's own day: the year's balance less
    // what annulments dated after it freed.
    Currency noDia = dotacao.livre();
    for (const auto& [dia, valor] : anulacoesPorDotacao_[p.dotacao])
        if (dia > p.data)
            noDia -= valor;
    if (comSaldo.empty() || noDia < Currency::fromUnits(1000)) {
        // The year left no debt appropriation a balance on that day: the law
        // gave this one the commitment's amount more (the budget is written
        // and balanced after the run).
        if (!comSaldo.empty())
            p.valor = std::min(p.valor, dotacao.livre());
        if (noDia < p.valor)
            dotacao.lei += centenasAcima(p.valor - noDia);
    } else {
        p.valor = std::min(p.valor, noDia);
    }
    p.naoLiquidar = true; // liquidated below, not by the year's agenda
    // The road's own steps draw from the year's source: they take this
    // one's and the year's is put back as it was.
    const Sorteio doAno = s_;
    s_ = s;
    hoje_ = p.data;
    const std::size_t antes = empenhos_.size();
    empenhar(p);
    if (empenhos_.size() > antes) {
        const int e = int(antes);
        hoje_ = proximoDiaUtil(hoje_.addDays(s_.inteiro(1, 4)), true);
        liquidar(empenhos_[std::size_t(e)], empenhos_[std::size_t(e)].valor);
        const int liquidacao = int(liquidacoes_.size()) - 1;
        // The service was smaller than liquidated: part of the liquidation
        // reversed and that part of the commitment annulled; the rest is
        // left to pay (a processed resto of the next year).
        hoje_ = proximoDiaUtil(hoje_.addDays(s_.inteiro(1, 3)), true);
        const Currency reverter = parte(empenhos_[std::size_t(e)].valor, s_.inteiro(20, 40));
        estornarLiquidacao(empenhos_[std::size_t(e)], liquidacao, reverter);
        hoje_ = proximoDiaUtil(hoje_.addDays(1), true);
        anular(empenhos_[std::size_t(e)], reverter);
    }
    s = s_;
    s_ = doAno;
}

} // namespace tavrin::gerador
