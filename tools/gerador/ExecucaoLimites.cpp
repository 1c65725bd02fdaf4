// The year's plans held to the limits a city keeps: the chamber's share
// and its payroll within the transfers it receives, and the executive's
// payroll within its share of the net current revenue.
#include "ExecucaoAno.h"

#include <algorithm>

namespace tavrin::gerador {

bool ExecucaoAno::daCamara(const Dotacao& d) const
{
    return d.fonte == u"001" && m_.orgaos[std::size_t(d.orgao)].poder == u"1";
}

ExecucaoAno::PlanosDaCamara ExecucaoAno::planosDaCamara() const
{
    PlanosDaCamara c;
    for (const Plano& p : planos_) {
        const Dotacao& d = m_.dotacoes[std::size_t(p.dotacao)];
        if (!daCamara(d))
            c.resto += d.fonte == u"001" ? p.valor : Currency();
        else if (m_.naturezas[std::size_t(d.natureza)].folha)
            c.folha += p.valor;
        else
            c.outras += p.valor;
    }
    return c;
}

void ExecucaoAno::escalarCamara(const PlanosDaCamara& c, Currency folha, Currency outras)
{
    for (Plano& p : planos_) {
        const Dotacao& d = m_.dotacoes[std::size_t(p.dotacao)];
        if (!daCamara(d))
            continue;
        const bool ehFolha = m_.naturezas[std::size_t(d.natureza)].folha;
        const Currency total = ehFolha ? c.folha : c.outras, alvo = ehFolha ? folha : outras;
        if (total > Currency() && alvo != total)
            p.valor = Currency::fromCents(std::max<std::int64_t>(
                p.parcelas, std::int64_t(__int128(p.valor.cents()) * alvo.cents() / total.cents())));
    }
}

void ExecucaoAno::dimensionarCamara()
{
    // A city's chamber is of the city's size, whatever share of the
    // commitments its few appropriations drew: its payroll 4 % of the rest
    // of the ordinary budget (a fifth more with the employer's contributions
    // to come on it) and its other spending 2.2 %. Its twelfths come to
    // about 3 % of the taxes and constitutional transfers (under the 3.5 %
    // art. 29-A gives the largest cities, so within the ceiling of any
    // population), a little over half of them on its payroll (at most 70 %),
    // its personnel under 2 % of the current net revenue (at most 6 %, LRF).
    const PlanosDaCamara c = planosDaCamara();
    escalarCamara(c, Currency::fromCents(c.resto.cents() * 40 / 1000),
                  Currency::fromCents(c.resto.cents() * 22 / 1000));
}

void ExecucaoAno::limitarCamara()
{
    // The chamber lives on the twelfths of the executive's ordinary
    // resources, which the constitution caps for a town of up to 100,000
    // inhabitants at 7 % of its taxes and constitutional transfers, and may
    // spend at most 70 % of them on its payroll (art. 29-A, I and § 1). Its
    // plans are cut to a twentieth of the rest of the ordinary budget (the
    // collection, planned from the whole of it, stays): half of it for the
    // payroll with the employer's contributions to come on it (up to 23 %),
    // about a third for the rest of its spending.
    const PlanosDaCamara c = planosDaCamara();
    const Currency teto = Currency::fromCents(c.resto.cents() * 5 / 100);
    if (Currency::fromCents(c.folha.cents() * 123 / 100) + c.outras <= teto)
        return;
    escalarCamara(c, std::min(c.folha, Currency::fromCents(teto.cents() * 100 / 246)),
                  std::min(c.outras, Currency::fromCents(teto.cents() / 3)));
}

void ExecucaoAno::limitarFolhaDoExecutivo()
{
    // The executive pays its staff out of its current net revenue, at most
    // 54 % of it (LRF art. 20, III, b), which the year collects as its plans
    // ask, and the taxes the health and education minimums add; the bound
    // resources pay their own staff besides (the FUNDEB's professionals, the
    // health and education staff): a payroll of the other resources planned
    // above three quarters of the executive's other plans (the pension
    // fund's resources aside), its employer's contributions to come with it,
    // is cut to that.
    auto doExecutivo = [&](const Dotacao& d) {
        return d.fonte != u"410" && m_.orgaos[std::size_t(d.orgao)].poder != u"1";
    };
    Currency folha, outras;
    for (const Plano& p : planos_) {
        const Dotacao& d = m_.dotacoes[std::size_t(p.dotacao)];
        if (doExecutivo(d))
            (m_.naturezas[std::size_t(d.natureza)].folha ? folha : outras) += p.valor;
    }
    const Currency limite = Currency::fromCents(outras.cents() * 75 / 100);
    if (folha <= limite)
        return;
    for (Plano& p : planos_) {
        const Dotacao& d = m_.dotacoes[std::size_t(p.dotacao)];
        if (doExecutivo(d) && m_.naturezas[std::size_t(d.natureza)].folha)
            p.valor = Currency::fromCents(std::max<std::int64_t>(
                p.parcelas, std::int64_t(__int128(p.valor.cents()) * limite.cents() / folha.cents())));
    }
}

void ExecucaoAno::limitarFolhaDaCamara()
{
    // Whatever its share of the budget, the chamber pays its staff at most
    // 70 % of the twelfths it receives, which are its ordinary
    // appropriations as the law gives them: a small chamber planned with a
    // large payroll (which the cut above never reaches) keeps its payroll
    // under that, and so does a large one.
    Currency duodecimos, folha;
    for (const Dotacao& d : m_.dotacoes)
        if (daCamara(d))
            duodecimos += d.lei;
    auto daFolha = [&](const Plano& p) {
        const Dotacao& d = m_.dotacoes[std::size_t(p.dotacao)];
        return daCamara(d) && m_.naturezas[std::size_t(d.natureza)].folha;
    };
    for (const Plano& p : planos_)
        if (daFolha(p))
            folha += p.valor;
    const Currency limite = Currency::fromCents(duodecimos.cents() * 70 / 100);
    if (folha <= limite)
        return;
    for (Plano& p : planos_) {
        if (!daFolha(p))
            continue;
        const Currency antes = p.valor;
        p.valor = Currency::fromCents(std::max<std::int64_t>(
            p.parcelas, std::int64_t(__int128(p.valor.cents()) * limite.cents() / folha.cents())));
        m_.dotacoes[std::size_t(p.dotacao)].planejado -= antes - p.valor;
    }
}

} // namespace tavrin::gerador
