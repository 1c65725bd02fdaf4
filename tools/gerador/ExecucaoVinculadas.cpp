// The bound resources of ExecucaoAno: what the taxes bound to health (211)
// and education (111), the FUNDEB (112, 113) and, from 2021, the Union's
// VAAT complement to it (118, 119) spend over the year, sized on the base
// the constitutional minimums are measured on, and the codes their revenue
// is collected under. A city spends them as it spends the rest: its staff
// paid month by month, purchases and services through the year, a few
// items of equipment, each road liquidated and paid as any other.
#include "CadastrosAno.h"
#include "ExecucaoAno.h"
#include "LimitesAno.h"

#include <algorithm>
#include <cmath>

namespace tavrin::gerador {

namespace {

// How a bound resource's year is spent: the payroll ('F', one estimativo a
// year paid monthly), purchases and services ('M', one a month) and
// equipment ('K', a few in the year), each a share (per mille) of the
// resource's spending, on the appropriation of the subfunção and element.
struct Parcela {
    const char* subfuncao;
    const char* elemento;
    char via;
    int porMil;
};

const Parcela kSaude[] = {
    {"301", "319011", 'F', 230}, {"301", "319013", 'F', 49},  {"122", "319011", 'F', 80},  {"122", "319013", 'F', 17},
    {"301", "339030", 'M', 300}, {"302", "339030", 'M', 130}, {"301", "339039", 'M', 124}, {"301", "449052", 'K', 70},
};
// The SUS transfers: the health fund's staff, its purchases and services of
// primary care and of the more complex care.
const Parcela kSus[] = {
    {"301", "319011", 'F', 280}, {"301", "319013", 'F', 60},  {"301", "339030", 'M', 220},
    {"302", "339030", 'M', 160}, {"302", "339039", 'M', 180}, {"301", "339036", 'M', 100},
};
const Parcela kEnsino[] = {
    {"361", "319011", 'F', 330}, {"361", "319013", 'F', 70},  {"361", "339030", 'M', 250},
    {"361", "339039", 'M', 170}, {"365", "339030", 'M', 180},
};
// The FUNDEB's purchases and services besides its professionals' pay.
const Parcela kFundebOutras[] = {{"361", "339030", 'M', 500}, {"361", "339039", 'M', 500}};
const Parcela kFundebComplemento[] = {{"361", "339030", 'M', 600}, {"365", "339030", 'M', 400}};
// The VAAT complement: early-childhood staff (118), its purchases and
// equipment (119).
const Parcela kVaat118[] = {{"365", "319011", 'F', 820}, {"365", "319013", 'F', 180}};
const Parcela kVaat119[] = {{"365", "339030", 'M', 300}, {"365", "449052", 'K', 700}};

// The revenue codes each bound resource is collected under: the taxes bound
// to health and education out of the city's own (IPTU and ISS, no FUNDEB
// base), the FUNDEB's transfers, the Union's complement.
struct ArrecadacaoVinculada {
    const char* fonte;
    const char* codigos[2];
};
// The complement's fonte of the year (fonteComplementoFundeb) stands for "113".
const ArrecadacaoVinculada kArrecadacao[] = {
    {"211", {"1112500100", "1114511100"}}, {"111", {"1114511100", "1112500100"}}, {"112", {"1751500100", nullptr}},
    {"113", {"1751500200", nullptr}},      {"118", {"1751500200", nullptr}},      {"119", {"1751500200", nullptr}},
    {"214", {"1713311100", nullptr}},
};

} // namespace

int vezesNoAno(int movimentos)
{
    return movimentos >= 1200 ? 12 : movimentos >= 600 ? 6 : 4;
}

namespace {

double reais(Currency c)
{
    return double(c.cents()) / 100.0;
}

Currency emReais(double v)
{
    return Currency::fromCents(std::int64_t(std::llround(std::max(0.0, v) * 100.0)));
}

} // namespace

void ExecucaoAno::planejarVinculadas()
{
    // What each fonte the year's other plans fund collects (its law, over
    // its codes by weight), and with it the bases: the minimums' taxes and
    // transfers, and the transfers the FUNDEB takes a fifth of.
    std::map<QString, Currency> leiDaFonte;
    for (const Dotacao& d : m_.dotacoes)
        if (!fonteVinculada(d.fonte))
            leiDaFonte[d.fonte] += d.lei;
    std::map<QString, int> pesoDaFonte;
    for (const Receita& rc : m_.receitas)
        pesoDaFonte[rc.fonte] += rc.peso;
    const auto esperado = [&](const QStringList& prefixos) {
        double total = 0;
        for (const Receita& rc : m_.receitas)
            if (!fonteVinculada(rc.fonte) && daBase(rc.stn, prefixos) && pesoDaFonte[rc.fonte] > 0)
                total += reais(leiDaFonte[rc.fonte]) * receitaBrutaPorLei(rc.fonte) * rc.peso / pesoDaFonte[rc.fonte];
        return total;
    };
    const double baseSaude0 = esperado(baseSaude(m_.ano)), baseEnsino0 = esperado(baseEnsino(m_.ano));
    // The fifth the FUNDEB takes (of all six transfers), and the one the
    // education annex of the edition sets against the FUNDEB received: the
    // deductions the year books (with the fiscal additions), none without
    // them.
    const double deduzido = 0.2 * esperado(contribuicaoFundeb(2018)),
                 contribuicao = m_.fiscal ? 0.2 * esperado(contribuicaoFundeb(m_.ano)) : 0.0;
    // The taxes the payments withhold and the city keeps (IRRF on payrolls,
    // ISS and IRRF on services), which both bases count.
    double folha = 0, servicos = 0;
    for (const Plano& p : planos_) {
        const Natureza& n = m_.naturezas[std::size_t(m_.dotacoes[std::size_t(p.dotacao)].natureza)];
        if (n.retencoes == Retencoes::Folha)
            folha += reais(p.valor);
        else if (n.retencoes == Retencoes::ServicoPJ)
            servicos += reais(p.valor);
    }
    const double retido0 = 0.075 * folha + 0.06 * servicos;

    // The year's shares: health 18 to 21 % of its base, education 28 to 30 %
    // of its own, the FUNDEB returning 1,3 to 1,9 times what the city gives
    // it (and the Union's complement 4 to 8 % of that), 76 to 82 % of it on
    // its professionals; the VAAT 30 to 50 % of the city's contribution.
    const double h = double(s_.inteiro(180, 210)) / 1000, e = double(s_.inteiro(280, 300)) / 1000;
    // The SUS transfers, 40 to 70 % of what the health taxes spend.
    const double sus = double(s_.inteiro(40, 70)) / 100;
    const double retorno = double(s_.inteiro(130, 190)) / 100, complemento = double(s_.inteiro(4, 8)) / 100;
    const double profissionais = double(s_.inteiro(760, 820)) / 1000;
    const double patronal = double(s_.inteiro(200, 230)) / 1000;
    const bool vaat = m_.fiscal && m_.ano >= 2021;
    const double vaatSobreContribuicao = vaat ? double(s_.inteiro(30, 50)) / 100 : 0;
    // What is planned is spent almost whole: the appropriations and the
    // revenue keep a little above it, the FUNDEB 1 % (what it leaves
    // unapplied is held to 5 %), the taxes of health and education 4 % (the
    // cash of what they leave to pay at the year's end).
    constexpr double kAplicado = 0.985, kFolgaFundeb = 1.01, kFolga = 1.04;

    const double fundeb = retorno * deduzido, complementoUniao = complemento * fundeb;
    const double pessoalFundeb = profissionais * (fundeb + complementoUniao);
    const double gastoFundeb = kAplicado * fundeb, gastoComplemento = kAplicado * complementoUniao;
    const double vaatRecebido = vaatSobreContribuicao * deduzido;

    // Health and education spend out of taxes their own spending adds to the
    // bases (IPTU and ISS): solved by going round until it settles.
    double saude = 0, ensino = 0, retido = retido0;
    for (int volta = 0; volta < 60; ++volta) {
        const double receitaPropria = kFolga * (saude + ensino);
        const double baseS = baseSaude0 + receitaPropria + retido, baseE = baseEnsino0 + receitaPropria + retido;
        saude = h * baseS;
        // The FUNDEB's spending counts in the education minimum, less what it
        // returned beyond what the city gave it; the Union's complement only
        // up to 2020, where it is spent on the FUNDEB's fontes.
        ensino = std::max(0.0, e * baseE - (gastoFundeb + (m_.ano <= 2020 ? gastoComplemento : 0.0)) + fundeb -
                                   contribuicao);
        retido = retido0 + 0.075 * (0.3 * (saude + ensino) + pessoalFundeb / (1 + patronal));
    }

    // Each resource's appropriations by subfunção and element.
    const auto dotacaoDe = [&](const QString& fonte, const char* subfuncao, const char* elemento) {
        for (std::size_t i = 0; i < m_.dotacoes.size(); ++i) {
            const Dotacao& d = m_.dotacoes[i];
            if (d.fonte == fonte && d.subfuncao == QLatin1String(subfuncao) &&
                d.ndesp.startsWith(QLatin1String(elemento)))
                return int(i);
        }
        return -1;
    };
    std::vector<int> pf, pj;
    for (std::size_t i = 1; i < m_.credores.size(); ++i)
        (m_.credores[i].pj ? pj : pf).push_back(int(i));
    const QDate janeiro = proximoDiaUtil(QDate(m_.ano, 1, 4));
    // The purchases and services of a bound resource: monthly in a city's
    // year, quarterly in a small one's.
    const int vezes = vezesNoAno(movimentos_);
    int compras = 0;
    std::map<int, Currency> planejado;
    const auto planejar = [&](int dotacao, Currency valor, QDate data, char tipo, int parcelas, char meta = '7',
                              bool naoLiquidar = false) {
        if (dotacao < 0 || valor <= Currency())
            return;
        Plano p;
        p.dotacao = dotacao;
        p.data = data;
        p.valor = valor;
        p.tipo = tipo;
        p.parcelas = parcelas;
        p.meta = meta;
        p.naoLiquidar = naoLiquidar;
        const Dotacao& d = m_.dotacoes[std::size_t(dotacao)];
        const Natureza& n = m_.naturezas[std::size_t(d.natureza)];
        p.credor = n.folha                                              ? m_.credorEntidade
                   : n.retencoes == Retencoes::ServicoPF && !pf.empty() ? s_.escolher(pf)
                   : n.retencoes == Retencoes::ServicoPJ && !pj.empty()
                       ? s_.escolher(pj)
                       : int(s_.inteiro(1, std::int64_t(m_.credores.size()) - 1));
        ligarCadastros(p, d, false);
        planejado[dotacao] += valor;
        m_.dotacoes[std::size_t(dotacao)].planejado += valor;
        planos_.push_back(p);
    };
    // A resource's year by its parcels.
    const auto gastar = [&](const QString& fonte, const Parcela* parcelas, std::size_t n, double total) {
        for (std::size_t i = 0; i < n; ++i) {
            const Parcela& x = parcelas[i];
            const int d = dotacaoDe(fonte, x.subfuncao, x.elemento);
            const double valor = total * x.porMil / 1000;
            if (d < 0 || valor < 1)
                continue;
            if (x.via == 'F') {
                planejar(d, emReais(valor), janeiro, '2', 12);
            } else if (x.via == 'M') {
                // Once in each stretch of the year, evenly, each resource's
                // purchases in months of their own within the stretch.
                const int passo = 12 / vezes, deslocamento = compras++ % passo;
                double resta = valor;
                for (int k = 0; k < vezes; ++k) {
                    const int mes = 1 + k * passo + deslocamento;
                    const double v = k == vezes - 1 ? resta : valor / vezes * double(s_.inteiro(90, 110)) / 100;
                    resta -= v;
                    planejar(d, emReais(v), proximoDiaUtil(QDate(m_.ano, mes, int(s_.inteiro(3, 20))), true), '1', 1);
                }
            } else {
                const int meses[] = {3, 7, 10};
                for (int k = 0; k < 3; ++k)
                    planejar(d, emReais(k < 2 ? valor / 3 : valor - 2 * std::floor(valor / 3 * 100) / 100),
                             proximoDiaUtil(QDate(m_.ano, meses[k], int(s_.inteiro(3, 20))), true), '1', 1);
            }
        }
    };
    gastar(QStringLiteral("211"), kSaude, std::size(kSaude), saude);
    gastar(QStringLiteral("214"), kSus, std::size(kSus), kAplicado * sus * saude);
    gastar(QStringLiteral("111"), kEnsino, std::size(kEnsino), ensino);
    const double folhaFundeb = pessoalFundeb / (1 + patronal);
    planejar(dotacaoDe(QStringLiteral("112"), "361", "319011"), emReais(folhaFundeb), janeiro, '2', 12);
    planejar(dotacaoDe(QStringLiteral("112"), "361", "319013"), emReais(pessoalFundeb - folhaFundeb), janeiro, '2', 12);
    gastar(QStringLiteral("112"), kFundebOutras, std::size(kFundebOutras), gastoFundeb - pessoalFundeb);
    const QString fonteComplemento = fonteComplementoFundeb(m_.ano);
    gastar(fonteComplemento, kFundebComplemento, std::size(kFundebComplemento), gastoComplemento);
    if (vaat) {
        gastar(QStringLiteral("118"), kVaat118, std::size(kVaat118), kAplicado * 0.7 * vaatRecebido);
        gastar(QStringLiteral("119"), kVaat119, std::size(kVaat119), kAplicado * 0.3 * vaatRecebido);
    }
    if (m_.fiscal) {
        // The Covid expense the annexes leave out (from 2020), in health and
        // in the FUNDEB, and a health purchase of December left to liquidate
        // in the next exercise.
        planejar(dotacaoDe(QStringLiteral("211"), "301", "339030"), emReais(saude * 0.01),
                 proximoDiaUtil(QDate(m_.ano, 6, 10), true), '1', 1, '1');
        planejar(dotacaoDe(fonteComplemento, "361", "339030"), emReais(gastoComplemento * 0.02),
                 proximoDiaUtil(QDate(m_.ano, 5, 12), true), '1', 1, '1');
        planejar(dotacaoDe(QStringLiteral("211"), "301", "449052"), emReais(saude * 0.01),
                 proximoDiaUtil(QDate(m_.ano, 12, 14), true), '1', 1, '7', true);
    }

    // The law gives each bound appropriation its plan and a little more; the
    // fonte collects what its law gives (planejarTesouraria).
    for (std::size_t i = 0; i < m_.dotacoes.size(); ++i) {
        Dotacao& d = m_.dotacoes[i];
        if (!fonteVinculada(d.fonte))
            continue;
        const auto p = planejado.find(int(i));
        const double folga = d.fonte == u"111" || d.fonte == u"211" ? kFolga : kFolgaFundeb;
        d.lei = centenasAcima(p == planejado.end() ? Currency::fromUnits(1000) : emReais(reais(p->second) * folga));
    }
    for (const ArrecadacaoVinculada& a : kArrecadacao) {
        const QString fonte = qstrcmp(a.fonte, "113") == 0 ? fonteComplemento : QString::fromLatin1(a.fonte);
        std::vector<int>& codigos = receitasVinculadas_[fonte];
        for (const char* c : a.codigos) {
            if (!c)
                continue;
            for (std::size_t ri = 0; ri < m_.receitas.size(); ++ri)
                if (m_.receitas[ri].codigo == QLatin1String(c)) {
                    codigos.push_back(int(ri));
                    break;
                }
        }
        bool propria = false;
        for (int ri : codigos)
            propria = propria || m_.receitas[std::size_t(ri)].fonte == fonte;
        if (!propria)
            fontesReceita_.push_back(fonte);
    }
}

} // namespace tavrin::gerador
