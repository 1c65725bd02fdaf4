#include "ExecucaoAno.h"

#include "CadastrosAno.h"
#include "ReceitasFiscaisAno.h"

#include "core/Funcoes.h"
#include "db/Database.h"
#include "execution/PagamentoEmpenho.h"

#include <algorithm>
#include <set>
#include <stdexcept>

namespace tavrin::gerador {

namespace {

// A rate in hundredths of a percent (500 = 5 %), to the cent, half up.
Currency aliquota(Currency v, std::int64_t centesimos)
{
    return Currency::fromCents((v.cents() * centesimos + 5000) / 10000);
}

Currency minimo(Currency a, Currency b)
{
    return a < b ? a : b;
}

// The ceiling of the INSS contribution of the year: an individual
// provider's withholding stops there, whatever the month's payments.
Currency tetoInss(int ano)
{
    switch (ano) {
    case 2018:
        return Currency::fromCents(564580);
    case 2019:
        return Currency::fromCents(583945);
    case 2020:
        return Currency::fromCents(610106);
    default:
        return Currency::fromCents(643357);
    }
}

// The bases the payment form proposes for an element: 100 % of the gross
// for the services SEFIP and DIRF read, none for the others.
db::Value baseSefip(const QString& ndesp)
{
    SituacaoEmpenho s;
    s.ndesp = ndesp;
    return s.temBaseSefip() ? db::Value(Currency::fromUnits(100)) : db::Value();
}

// Month weights of new commitments: January opens the year's contracts.
const std::vector<int> kPesoMes{14, 9, 9, 8, 8, 8, 8, 8, 8, 8, 8, 6};

} // namespace

ExecucaoAno::ExecucaoAno(ModeloAno& m, Sorteio& s, db::Database& banco, db::Transaction& t, ResumoGeracao& r,
                         const Progresso& progresso)
    : m_(m), s_(s), banco_(banco), t_(t), r_(r), progresso_(progresso)
{
    auto nova = [&](const char* tabela, QStringList colunas) {
        return std::make_unique<Insercao>(banco, t, QString::fromLatin1(tabela), colunas);
    };
    empenho_ = nova("TBEMPENHO", {"NEMP",           "DATA",
                                  "FORNECEDOR",     "ORGAO",
                                  "FUNCAO",         "SUBFUNCAO",
                                  "PROGRAMA",       "ACAO",
                                  "NDESP",          "FONTE",
                                  "SUBELEMENTO",    "TPCREDOR",
                                  "TPSERVICO",      "TPEMPENHO",
                                  "TPMETA",         "VALOR",
                                  "VL_SDFICHA",     "TPLICI",
                                  "OBRA",           "BENS",
                                  "HISTORICO",      "MMAA",
                                  "DATACAD",        "ANOLOA",
                                  "OPERADOR",       "NOME_EMITENTE",
                                  "DETALHE_FT",     "MMAAFOLHA",
                                  "NUMEROLICI",     "UND_GESTORA_LICI",
                                  "NUMEROOBRA",     "NUMEROBENS",
                                  "CONVENIO",       "DIVIDACONSOLIDADA",
                                  "SUBELEMENTO_STN"});
    liquidacao_ = nova("TBLIQUIDACAO",
                       {"CODIGO", "EMPENHO", "PARCELA", "ANO", "DATA", "VALOR", "NUMERONF", "SERIENF", "DATANF",
                        "ORGAO", "MMAA", "DATACAD", "OPERADOR", "VALOR_NF", "TIPO_NF", "GRUPOFOLHA", "CHAVE_NFE"});
    estornoEmp_ = nova("TBESTORNOEMP", {"CODIGO", "EMPENHO", "ORGAO", "ANO", "DATA", "VALOR", "MOTIVO", "LIQUIDADO",
                                        "MMAA", "DATACAD", "OPERADOR", "NOME_EMITENTE", "TIPO_MOTIVO"});
    estornoLiq_ = nova("TBESTORNOLIQ", {"CODIGO", "EMPENHO", "ORGAO", "LIQUIDACAO", "PARCELA", "DATA", "VALOR", "MMAA",
                                        "MOTIVO", "DATACAD", "OPERADOR"});
    caixa_ = nova("TBCAIXA", {"CODIGO",
                              "CHAVE",
                              "CODCONTA",
                              "TPLANCAMENTO",
                              "CODRECEITA",
                              "DATAMOV",
                              "VALOR",
                              "FORNECEDOR",
                              "RD",
                              "OE",
                              "DC",
                              "DOC",
                              "VL_EMP",
                              "HISTORICO",
                              "RETENCAO",
                              "CHEQUE",
                              "TPPAGO",
                              "DATANF",
                              "NUMERONF",
                              "SERIENF",
                              "PARCELA",
                              "NEMP",
                              "MMAA",
                              "DATACAD",
                              "NEMP_RP",
                              "ANO_RP",
                              "COMPLEMENTO",
                              "ORIGINALRETIFIC",
                              "COMPETENCIA_REF",
                              "OPERADOR",
                              "VL_PG_RPP",
                              "VL_PG_RPNP",
                              "TIPO_LAN_REC",
                              "NOME_EMITENTE",
                              "FT_EXERCICIO",
                              "DETALHE_FT",
                              "ID",
                              "ESTORNO_ID",
                              "ATRIBUTO_SF_DEB",
                              "ATRIBUTO_SF_CRED",
                              "VIBINSS",
                              "VIBIRRF",
                              "VIBRPPS"});
    decreto_ = nova("TBDECRETO", {"NUMERO",   "ANO",      "DATA",  "ORGAO",   "FUNCAO", "SUBFUNCAO", "PROGRAMA",
                                  "ACAO",     "NDESP",    "FONTE", "TIPO",    "VALOR",  "VALOR_SF",  "VALOR_EA",
                                  "VALOR_AD", "VALOR_OC", "MMAA",  "DATACAD", "LEI",    "OPERADOR"});
    remanejamento_ =
        nova("TBREMANEJAMENTO", {"CODIGO", "TIPO", "ORGAO", "FUNCAO", "SUBFUNCAO", "PROGRAMA", "ACAO", "NDESP", "FONTE",
                                 "ANO", "VALOR", "DATA", "MMAA", "OPERADOR", "DATACAD", "OFICIO"});
    restosApg_ = nova("TBRESTOSAPG", {"NEMP",
                                      "ANO",
                                      "ORGAO",
                                      "FUNCAO",
                                      "SUBFUNCAO",
                                      "PROGRAMA",
                                      "ACAO",
                                      "NDESP",
                                      "FONTE",
                                      "SUBELEMENTO",
                                      "DATA",
                                      "FORNECEDOR",
                                      "HISTORICO",
                                      "TPCRED",
                                      "TPMETA",
                                      "TPEMPENHO",
                                      "MMAA",
                                      "DATACAD",
                                      "VALOR_EMP",
                                      "VALOR_EMP_EXERC_ANT",
                                      "VALOR_PG_ANT",
                                      "VALOR_PG_EXERC_ANT",
                                      "VALOR_LIQ_ANT",
                                      "VALOR_LIQ_EXERC_ANT",
                                      "VALOR_CANC_ANT",
                                      "VALOR_CANC_EXERC_ANT",
                                      "VALOR_RP_P",
                                      "VALOR_RP_NP",
                                      "OPERADOR",
                                      "DETALHE_FT",
                                      "INSC_SEM_DISPONIB",
                                      "CO",
                                      "SUBELEMENTO_STN"});
    liquidacaoRp_ =
        nova("TBLIQUIDACAO_RP", {"CODIGO", "PARCELA", "EMPENHO", "ANO", "DATA", "VALOR", "DATANF", "NUMERONF",
                                 "SERIENF", "MMAA", "OPERADOR", "DATACAD", "VALOR_NF", "TIPO_NF", "CHAVE_NFE"});
    cancelRestos_ = nova("TBCANCEL_RESTOS", {"NUMERO_EST", "NEMP", "ANO", "ORGAO", "DATA", "LIQUIDADO", "VALOR",
                                             "HISTORICO", "MMAA", "DATACAD", "OPERADOR"});
    receitaConta_i_ = nova("TBRECEITACONTA", {"CONTA", "RECEITA", "ANO", "UND_GESTORA"});
    tpPago_i_ = nova("TBTPPAGO", {"PCONTAS", "TPPAGO", "ATIVA"});
    for (const auto& [par, conta] : m_.contaBanco)
        tpPago_.insert({conta, par.second});
    // IDs continue the generator's sequence, which is moved past them at
    // the end (reversals must name the ID of the row they reverse).
    idCaixa_ = idInicial_ =
        int(banco_.value(QStringLiteral("select gen_id(GEN_SEQ_CAIXA, 0) from RDB$DATABASE"), {}, &t).asInteger());
    codigoCaixa_ =
        int(banco_.value(QStringLiteral("select coalesce(max(CODIGO), 0) from TBCAIXA"), {}, &t).asInteger());
}

ExecucaoAno::~ExecucaoAno() = default;

void ExecucaoAno::executar(int movimentos)
{
    const QDate inicio(m_.ano, 1, 1);
    agenda_.assign(std::size_t(inicio.daysInYear()), {});
    hoje_ = inicio;
    planejar(movimentos);
    saldosIniciais();
    abrirRestos(std::max(4, movimentos / 250));
    for (QDate d = inicio; d.year() == m_.ano; d = d.addDays(1))
        rodarDia(d);
    Sorteio cobranca(sementeDaEntidade(m_) ^ 0xD1DA0A71AULL);
    cobrarDividaAtiva(cobranca);
    liquidarRestoDaDivida(cobranca);
    pagarRestoComRetencoes(cobranca);
    estornarLiquidacaoDaDivida(cobranca);
    gravarSaldosIniciais();

    for (Insercao* i :
         {empenho_.get(), liquidacao_.get(), estornoEmp_.get(), estornoLiq_.get(), caixa_.get(), decreto_.get(),
          remanejamento_.get(), restosApg_.get(), liquidacaoRp_.get(), cancelRestos_.get()}) {
        r_.linhasPorTabela[i->tabela()] += i->linhas();
        r_.linhas += i->linhas();
        if (i != restosApg_.get())
            r_.movimentos += i->linhas();
    }
    for (Insercao* i : {receitaConta_i_.get(), tpPago_i_.get()}) {
        r_.linhasPorTabela[i->tabela()] += i->linhas();
        r_.linhas += i->linhas();
    }
    banco_.value(QStringLiteral("select gen_id(GEN_SEQ_CAIXA, cast(:passo as bigint)) from RDB$DATABASE"),
                 {{"passo", idCaixa_ - idInicial_}}, &t_);
}

void ExecucaoAno::planejar(int movimentos)
{
    movimentos_ = movimentos;
    // Payroll: one estimativo a year per payroll appropriation, liquidated
    // and paid monthly (about 40 rows each); a small city runs few of them.
    // The bound resources have plans of their own (planejarVinculadas); the
    // employer's contributions follow the payroll they are due on
    // (planejarPatronal).
    std::vector<int> folha, outras, semRetencao;
    for (std::size_t i = 0; i < m_.dotacoes.size(); ++i) {
        const Dotacao& d = m_.dotacoes[i];
        const Natureza& n = m_.naturezas[std::size_t(d.natureza)];
        if (fonteVinculada(d.fonte))
            continue;
        if (n.folha) {
            if (!d.ndesp.startsWith(kElementoPatronal))
                folha.push_back(int(i));
            continue;
        }
        outras.push_back(int(i));
        if (n.retencoes == Retencoes::Nenhuma)
            semRetencao.push_back(int(i));
    }
    // A small city's chamber and executive keep one payroll each beside the
    // bound resources' staff (planejarVinculadas).
    const int folhas = std::min<int>(int(folha.size()), std::max(2, movimentos / 160));
    std::vector<int> pesos;
    for (int d : outras)
        pesos.push_back(m_.naturezas[std::size_t(m_.dotacoes[std::size_t(d)].natureza)].peso);
    std::vector<int> pf, pj;
    for (std::size_t i = 1; i < m_.credores.size(); ++i)
        (m_.credores[i].pj ? pj : pf).push_back(int(i));
    // Services go to a provider of the kind the element withholds for.
    auto credorPara = [&](const Natureza& n) {
        if (n.retencoes == Retencoes::ServicoPF && !pf.empty())
            return s_.escolher(pf);
        if (n.retencoes == Retencoes::ServicoPJ && !pj.empty())
            return s_.escolher(pj);
        return int(s_.inteiro(1, std::int64_t(m_.credores.size()) - 1));
    };

    std::vector<std::vector<int>> ligadas(5);
    for (int i : outras) {
        const Dotacao& d = m_.dotacoes[std::size_t(i)];
        const QString elemento = d.ndesp.mid(4, 2);
        const bool daPrefeitura = !m_.obras.empty() && m_.orgaos[std::size_t(d.orgao)].ug == m_.obras.front().ug;
        if (elemento == u"51" && daPrefeitura)
            ligadas[0].push_back(i);
        if (elemento == u"52")
            ligadas[1].push_back(i);
        if (elemento == u"21" || elemento == u"71")
            ligadas[2].push_back(i);
        if (d.fonte == u"190")
            ligadas[3].push_back(i);
        if (elemento == u"30" && daPrefeitura)
            ligadas[4].push_back(i);
    }

    const QDate janeiro = proximoDiaUtil(QDate(m_.ano, 1, 4));
    for (int k = 0; k < folhas; ++k) {
        Plano p;
        p.dotacao = folha[std::size_t(k) * folha.size() / std::size_t(folhas)];
        const Dotacao& d = m_.dotacoes[std::size_t(p.dotacao)];
        const std::int64_t mensal = d.ndesp.startsWith(u"319011") ? 6000000 : 1500000;
        p.data = janeiro;
        p.credor = m_.credorEntidade;
        p.tipo = '2';
        p.parcelas = 12;
        p.valor = s_.valorTipico(mensal) * 12;
        planos_.push_back(p);
    }
    // The rest: ordinary, global and estimativo commitments spread over the
    // year; about five rows each with their roads, after the receipts and
    // what the bound resources write (their payrolls with their employer's
    // contributions, their purchases and equipment, their monthly receipts).
    const int vaat = m_.fiscal && m_.ano >= 2021 ? 1 : 0;
    const int vinculadas =
        75 * (4 + vaat) + 4 * vezesNoAno(movimentos) * (10 + vaat) + 4 * 3 * (1 + vaat) + 12 * (5 + 2 * vaat);
    const int comuns =
        std::max(std::max(12, movimentos / 20),
                 int((movimentos - folhas * 40 - movimentos * 15 / 100 - movimentos / 80 - vinculadas) / 5));
    for (int k = 0; k < comuns; ++k) {
        Plano p;
        // The first few carry every kind of road, so that even a small year
        // holds each of them.
        const bool reverterPagamento = k == 2 || s_.chance(20);
        p.dotacao = reverterPagamento && !semRetencao.empty() ? s_.escolher(semRetencao) : outras[s_.ponderado(pesos)];
        // The next few name a work, an asset, a debt, an agreement and a
        // procurement, so that even a small year holds each of them.
        const int forcada = k - 4;
        if (forcada >= 0 && forcada < int(ligadas.size()) && !ligadas[std::size_t(forcada)].empty())
            p.dotacao = s_.escolher(ligadas[std::size_t(forcada)]);
        const Dotacao& d = m_.dotacoes[std::size_t(p.dotacao)];
        const Natureza& n = m_.naturezas[std::size_t(d.natureza)];
        // The works commitment falls in the first quarter, as a city's do;
        // one purchase of December is delivered in the next exercise.
        const bool paraOAnoSeguinte = k == 9;
        const int mes = k < 4 ? 2 + k : forcada == 0 ? 3 : paraOAnoSeguinte ? 12 : int(s_.ponderado(kPesoMes)) + 1;
        p.data = QDate(m_.ano, mes, int(s_.inteiro(1, QDate(m_.ano, mes, 1).daysInMonth())));
        // Weekends and holidays move to a working day of the same month.
        p.data = proximoDiaUtil(p.data, true);
        p.valor = s_.valorTipico(n.medioCentavos);
        const int tipo = int(s_.inteiro(0, 99));
        p.tipo = k == 3 ? '3' : tipo < 70 ? '1' : tipo < 88 ? '3' : '2';
        p.parcelas = p.tipo == '1' ? 1 : int(s_.inteiro(2, 4));
        p.anular = k == 0 || s_.chance(50);
        p.estornarLiq = k == 1 || s_.chance(20);
        p.estornarPag = reverterPagamento;
        p.naoLiquidar = paraOAnoSeguinte || (mes == 12 && k > 3 && s_.chance(350));
        p.credor = credorPara(n);
        ligarCadastros(p, d, k == 8);
        planos_.push_back(p);
    }
    // Every managing unit commits in its first quarter and annuls part of it,
    // on its ordinary resources where it has them: so the health fund's
    // ordinary health spending is liquidated early too, whatever the draws.
    std::set<QString> ugs;
    for (const Orgao& o : m_.orgaos)
        ugs.insert(o.ug);
    int dia = 0;
    for (const QString& ug : ugs) {
        std::vector<int> daUnidade, ordinarias;
        for (int i : outras) {
            const Dotacao& d = m_.dotacoes[std::size_t(i)];
            if (m_.orgaos[std::size_t(d.orgao)].ug != ug)
                continue;
            daUnidade.push_back(i);
            if (d.fonte == u"001")
                ordinarias.push_back(i);
        }
        if (daUnidade.empty())
            continue;
        Plano p;
        p.dotacao = s_.escolher(ordinarias.empty() ? daUnidade : ordinarias);
        const Natureza& n = m_.naturezas[std::size_t(m_.dotacoes[std::size_t(p.dotacao)].natureza)];
        p.data = QDate(m_.ano, 2, 1).addDays(dia++);
        p.data = proximoDiaUtil(p.data);
        p.valor = s_.valorTipico(n.medioCentavos);
        p.anular = true;
        p.credor = credorPara(n);
        // The debt, work or asset its element asks for, as any other (the
        // first of each, so that the year's draws stay as they were).
        const Dotacao& d = m_.dotacoes[std::size_t(p.dotacao)];
        const QString elemento = d.ndesp.mid(4, 2);
        if ((elemento == u"21" || elemento == u"71") && !m_.dividas.empty())
            p.divida = 0;
        // A work of the unit's own: the commitment form asks element 51 for one.
        if (elemento == u"51")
            for (std::size_t w = 0; w < m_.obras.size() && p.obra < 0; ++w)
                if (m_.obras[w].ug == m_.orgaos[std::size_t(d.orgao)].ug)
                    p.obra = int(w);
        if (elemento == u"52" && !m_.bens.empty())
            p.bem = 0;
        planos_.push_back(p);
    }
    // Service providers' commitments every year holds: one paid above the
    // INSS ceiling in a single payment, one whose payment is reversed with
    // its withholdings, and a provider under two monthly contracts (paid
    // several times in a month).
    // The prefeitura's own (the chamber's plans are cut to its share of the
    // budget afterwards, which might take one under the ceiling).
    std::vector<int> servicosPf;
    for (int i : outras) {
        const Dotacao& d = m_.dotacoes[std::size_t(i)];
        if (m_.naturezas[std::size_t(d.natureza)].retencoes == Retencoes::ServicoPF &&
            m_.orgaos[std::size_t(d.orgao)].grupo == 2)
            servicosPf.push_back(i);
    }
    for (int k = 0; k < 4 && !servicosPf.empty() && !pf.empty(); ++k) {
        Plano p;
        p.dotacao = servicosPf[std::size_t(k) % servicosPf.size()];
        // The monthly contracts run from February to December, each month's
        // service liquidated on the 5th.
        p.data = QDate(m_.ano, k < 2 ? 3 + 4 * k : 1, k < 2 ? 10 : 5);
        p.data = proximoDiaUtil(p.data);
        p.valor = k == 0   ? parte(tetoInss(m_.ano), 125)
                  : k == 1 ? Currency::fromUnits(3000)
                           : Currency::fromUnits(15000);
        p.credor = pf[std::size_t(std::min(k, 2)) % pf.size()];
        p.estornarPag = k == 1;
        if (k >= 2) {
            p.tipo = '2';
            p.parcelas = 11;
        }
        planos_.push_back(p);
    }
    std::stable_sort(planos_.begin(), planos_.end(), [](const Plano& a, const Plano& b) { return a.data < b.data; });
    // The executive's payroll first: the chamber's share is of what is left.
    limitarFolhaDoExecutivo();
    if (m_.cidade)
        dimensionarCamara();
    else
        limitarCamara();

    // The law gives each appropriation about what its plan needs, some a
    // little less (decrees and reallocations will cover them), some more.
    for (const Plano& p : planos_)
        m_.dotacoes[std::size_t(p.dotacao)].planejado += p.valor;
    for (Dotacao& d : m_.dotacoes) {
        const bool folhaDot = m_.naturezas[std::size_t(d.natureza)].folha;
        const std::int64_t fator = folhaDot ? s_.inteiro(100, 110) : s_.inteiro(85, 125);
        d.lei = centenasAcima(Currency::fromCents(std::max<std::int64_t>(100000, d.planejado.cents() * fator / 100)));
    }
    limitarFolhaDaCamara();
    planejarPatronal();
    planejarVinculadas();
    std::stable_sort(planos_.begin(), planos_.end(), [](const Plano& a, const Plano& b) { return a.data < b.data; });
    for (std::size_t i = 0; i < planos_.size(); ++i)
        agendar(planos_[i].data, {Tipo::Empenhar, int(i), {}});

    planejarTesouraria(movimentos);
}

double ExecucaoAno::receitaBrutaPorLei(const QString& fonte) const
{
    int peso = 0, reservado = 0;
    for (const Receita& rc : m_.receitas)
        if (rc.fonte == fonte) {
            peso += rc.peso;
            reservado += rc.peso * (baseDoFundeb(rc.stn) ? 25 : deducaoAlemDoFundeb(rc.codigo));
        }
    return peso == 0 ? 1.0 : 1.0 / (1.0 - double(reservado) / 100 / peso);
}

void ExecucaoAno::planejarPatronal()
{
    // Each payroll's employer contribution, a fifth of it (give or take the
    // accident insurance), on the action and fonte's patronal appropriation,
    // paid with it month by month.
    const std::size_t planejados = planos_.size();
    std::set<int> patronais;
    for (std::size_t i = 0; i < planejados; ++i) {
        const Plano p = planos_[i];
        const Dotacao& d = m_.dotacoes[std::size_t(p.dotacao)];
        if (!d.ndesp.startsWith(kElementoVencimentos) || fonteVinculada(d.fonte))
            continue;
        const int b = dotacaoDaAcao(m_, p.dotacao, kElementoPatronal);
        if (b < 0)
            continue;
        Plano q = p;
        q.dotacao = b;
        q.valor =
            Currency::fromCents(std::max<std::int64_t>(q.parcelas, p.valor.cents() * s_.inteiro(190, 230) / 1000));
        m_.dotacoes[std::size_t(b)].planejado += q.valor;
        patronais.insert(b);
        planos_.push_back(q);
    }
    for (int b : patronais) {
        Dotacao& d = m_.dotacoes[std::size_t(b)];
        d.lei = centenasAcima(Currency::fromCents(d.planejado.cents() * s_.inteiro(100, 104) / 100));
    }
}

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

void ExecucaoAno::ligarCadastros(Plano& p, const Dotacao& d, bool licitada)
{
    const Orgao& o = m_.orgaos[std::size_t(d.orgao)];
    const QString elemento = d.ndesp.mid(4, 2);
    // Works, assets and debts by element, as the commitment form asks for
    // them; one of each registry is always used.
    auto um = [&](std::size_t quantos) { return int(s_.inteiro(0, std::int64_t(quantos) - 1)); };
    if (elemento == u"51") {
        // A work of the unit's own.
        std::vector<int> daUnidade;
        for (std::size_t i = 0; i < m_.obras.size(); ++i)
            if (m_.obras[i].ug == o.ug)
                daUnidade.push_back(int(i));
        if (!daUnidade.empty())
            p.obra = daUnidade[std::size_t(um(daUnidade.size()))];
    }
    if (elemento == u"52" && !m_.bens.empty())
        p.bem = um(m_.bens.size());
    if ((elemento == u"21" || elemento == u"71") && !m_.dividas.empty())
        p.divida = um(m_.dividas.size());
    if (d.fonte == u"190" && !m_.convenios.empty())
        p.convenio = um(m_.convenios.size());
    // Purchases, services of firms, works and equipment mostly come from a
    // procurement of the unit, and go to one of its participants.
    const bool licitavel = elemento == u"30" || elemento == u"39" || elemento == u"51" || elemento == u"52";
    if (!licitavel || !(licitada || s_.chance(600)))
        return;
    std::vector<int> daUnidade;
    for (std::size_t i = 0; i < m_.licitacoes.size(); ++i)
        if (m_.licitacoes[i].ug == o.ug)
            daUnidade.push_back(int(i));
    if (daUnidade.empty())
        return;
    p.licitacao = s_.escolher(daUnidade);
    p.credor = s_.escolher(m_.licitacoes[std::size_t(p.licitacao)].participantes);
}

void ExecucaoAno::planejarTesouraria(int movimentos)
{
    // Revenue: each fonte collects what its appropriations were given; the
    // ordinary resources of the prefeitura also fund the chamber and the
    // health fund, by monthly transfers.
    std::map<std::pair<int, QString>, Currency> lei;
    for (const Dotacao& d : m_.dotacoes)
        lei[{m_.orgaos[std::size_t(d.orgao)].grupo, d.fonte}] += d.lei;
    std::map<QString, Currency> porFonte;
    for (const auto& [par, v] : lei)
        porFonte[par.second] += v;
    const int recebimentos = std::max(20, movimentos * 15 / 100);
    std::map<QString, int> pesoFonte;
    for (const Receita& rc : m_.receitas)
        pesoFonte[rc.fonte] += rc.peso;
    Currency total;
    for (const auto& [f, v] : porFonte)
        total += v;
    // The ordinary revenue that weighs most (the FPM) arrives early in
    // January, with one of its largest shares: the executive passes the
    // units their January twelfth out of it.
    std::size_t maiorOrdinaria = m_.receitas.size();
    for (std::size_t ri = 0; ri < m_.receitas.size(); ++ri)
        if (m_.receitas[ri].fonte == u"001" &&
            (maiorOrdinaria == m_.receitas.size() || m_.receitas[ri].peso > m_.receitas[maiorOrdinaria].peso))
            maiorOrdinaria = ri;
    for (std::size_t ri = 0; ri < m_.receitas.size(); ++ri) {
        const Receita& rc = m_.receitas[ri];
        if (!porFonte.count(rc.fonte) || fonteVinculada(rc.fonte))
            continue;
        const Currency alvo = Currency::fromCents(std::int64_t(
            double(porFonte[rc.fonte].cents()) * receitaBrutaPorLei(rc.fonte) * rc.peso / pesoFonte[rc.fonte]));
        const int n = std::max<int>(3, int(recebimentos * alvo.cents() / std::max<std::int64_t>(1, total.cents())));
        std::vector<std::int64_t> partes(static_cast<std::size_t>(n));
        std::int64_t soma = 0;
        for (auto& p : partes)
            soma += (p = s_.inteiro(1, 100));
        if (ri == maiorOrdinaria) {
            soma += 100 - partes.front();
            partes.front() = 100;
        }
        std::int64_t restante = alvo.cents();
        for (int k = 0; k < n; ++k) {
            const std::int64_t c = k == n - 1 ? restante : alvo.cents() * partes[std::size_t(k)] / soma;
            restante -= c;
            // Spread over the months evenly, each on a day of its stretch.
            const int mes = 1 + int((std::int64_t(k) * 12 + s_.inteiro(0, 11)) / n), dia = int(s_.inteiro(1, 28));
            const QDate d = k == 0 && ri == maiorOrdinaria ? QDate(m_.ano, 1, 8) : QDate(m_.ano, mes, dia);
            agendar(d, {Tipo::Receber, int(ri), Currency::fromCents(std::max<std::int64_t>(1, c)),
                        k == 0 && ri == 0 ? 1 : 0});
        }
    }
    // The bound resources arrive month by month, ahead of the payrolls they
    // pay, under the codes they are collected by (receitasVinculadas_).
    for (const auto& [fonte, codigos] : receitasVinculadas_) {
        const auto alvo = porFonte.find(fonte);
        if (alvo == porFonte.end() || alvo->second <= Currency() || codigos.empty())
            continue;
        int indice = 0;
        for (std::size_t k = 0; k < fontesReceita_.size(); ++k)
            if (fontesReceita_[k] == fonte)
                indice = int(k) + 1;
        std::int64_t restante = alvo->second.cents();
        for (int mes = 1; mes <= 12; ++mes) {
            const std::int64_t c = mes == 12 ? restante : alvo->second.cents() * s_.inteiro(95, 105) / 1200;
            restante -= c;
            const int ri = codigos[std::size_t(mes - 1) % codigos.size()];
            const int fonteDoEvento = m_.receitas[std::size_t(ri)].fonte == fonte ? 0 : indice;
            agendar(QDate(m_.ano, mes, int(s_.inteiro(2, 8))),
                    {Tipo::Receber, ri, Currency::fromCents(std::max<std::int64_t>(1, c)), 0, fonteDoEvento});
        }
    }
    for (int mes = 1; mes <= 12; ++mes) {
        // The chamber, the health fund and the incorporated foundation live on
        // the prefeitura's ordinary resources: a twelfth of their budget each
        // month, granted by the executive and received by the unit.
        for (const auto& repasse : m_.contaRepasse) {
            const int grupo = repasse.first;
            const auto l = lei.find({grupo, QStringLiteral("001")});
            if (l == lei.end() || !m_.contaBanco.count({2, QStringLiteral("001")}))
                continue;
            const Currency duodecimo =
                Currency::fromCents(l->second.cents() / 12 + (mes == 12 ? l->second.cents() % 12 : 0));
            agendar(QDate(m_.ano, mes, 5), {Tipo::Repassar, grupo, duodecimo, mes});
            duodecimosAPassar_[mes] += duodecimo;
            gruposRepassados_.insert(grupo);
        }
        if (mes > 1)
            agendar(QDate(m_.ano, mes, 15), {Tipo::Recolher, mes - 1, {}});
        if (mes >= 2 && mes <= 11)
            agendar(QDate(m_.ano, mes, 8), {Tipo::Decretar, 0, {}, mes == 3 ? 1 : 0});
        if (mes >= 2 && mes <= 11)
            agendar(QDate(m_.ano, mes, 22), {Tipo::Decretar, 0, {}, 0});
        if (mes >= 4 && mes <= 11)
            agendar(QDate(m_.ano, mes, 12), {Tipo::Remanejar, 0, {}, mes == 5 ? 1 : 0});
    }
    const int depositos = std::max(2, movimentos / 500);
    for (int k = 0; k < depositos; ++k) {
        const QDate d(m_.ano, int(s_.inteiro(1, 10)), int(s_.inteiro(1, 28)));
        agendar(
            d, {Tipo::Depositar, 0, s_.valorTipico(2000000), int(s_.inteiro(1, std::int64_t(m_.credores.size()) - 1))});
    }
}

void ExecucaoAno::agendar(QDate d, const Evento& e)
{
    if (d < hoje_)
        d = hoje_;
    d = proximoDiaUtil(d);
    if (d.year() != m_.ano)
        return; // the road goes on next year
    agenda_[std::size_t(d.dayOfYear() - 1)].push_back(e);
}

void ExecucaoAno::rodarDia(const QDate& dia)
{
    hoje_ = dia;
    auto& eventos = agenda_[std::size_t(dia.dayOfYear() - 1)];
    // Steps may schedule further ones for later days only.
    for (std::size_t i = 0; i < eventos.size(); ++i) {
        const Evento e = eventos[i];
        aplicar(e);
    }
    eventos.clear();
    eventos.shrink_to_fit();
    progresso();
}

void ExecucaoAno::progresso()
{
    const std::int64_t linhas = empenho_->linhas() + liquidacao_->linhas() + caixa_->linhas() + estornoEmp_->linhas();
    if (progresso_ && linhas - ultimoAviso_ >= 5000) {
        ultimoAviso_ = linhas;
        progresso_(linhas, hoje_.dayOfYear());
    }
}

void ExecucaoAno::aplicar(const Evento& e)
{
    switch (e.tipo) {
    case Tipo::Empenhar:
        empenhar(planos_[std::size_t(e.alvo)]);
        break;
    case Tipo::Liquidar:
        liquidar(empenhos_[std::size_t(e.alvo)], e.valor);
        break;
    case Tipo::EstornarLiquidacao:
        estornarLiquidacao(empenhos_[std::size_t(e.alvo)], e.aux, e.valor);
        break;
    case Tipo::Pagar:
        pagar(empenhos_[std::size_t(e.alvo)], e.valor, e.aux);
        break;
    case Tipo::EstornarPagamento:
        estornarPagamento(empenhos_[std::size_t(e.alvo)], e.aux, e.aux2, e.valor, e.aux3);
        break;
    case Tipo::Anular:
        anular(empenhos_[std::size_t(e.alvo)], e.valor);
        break;
    case Tipo::Receber:
        receber(e.alvo, e.valor, e.aux != 2 && (e.aux == 1 || s_.chance(8)), e.aux2);
        break;
    case Tipo::EstornarReceita:
        estornarReceita(e.aux, e.aux2, e.alvo, e.valor, e.aux3);
        break;
    case Tipo::Repassar:
        repassar(e.alvo, e.valor, e.aux);
        break;
    case Tipo::Recolher:
        recolher(e.alvo);
        break;
    case Tipo::Depositar:
        depositar(e.valor, e.aux);
        break;
    case Tipo::DevolverDeposito:
        devolverDeposito(e.valor, e.aux);
        break;
    case Tipo::Decretar:
        decretar(e.aux == 1);
        break;
    case Tipo::Remanejar:
        remanejar(e.aux == 1);
        break;
    case Tipo::LiquidarResto:
        liquidarResto(restos_[std::size_t(e.alvo)], e.valor);
        break;
    case Tipo::PagarResto:
        pagarResto(restos_[std::size_t(e.alvo)], e.valor, e.aux == 1, s_);
        break;
    case Tipo::CancelarResto:
        cancelarResto(restos_[std::size_t(e.alvo)], e.valor, e.aux == 1);
        break;
    }
}

QString ExecucaoAno::historico(const QString& texto) const
{
    // The payment form asks for at least 50 characters.
    QString h = texto;
    if (h.size() < 50)
        h += QStringLiteral(" - EXERCICIO FINANCEIRO DE %1 - SAO BENTO DO ORIENTE").arg(m_.ano);
    return h.left(255);
}

// --- Commitments and their road ---------------------------------------------

const Credor& ExecucaoAno::credorDoEmpenho(int credor, const Orgao& o) const
{
    // The entity as creditor is the órgão's own managing unit.
    return credor == m_.credorEntidade ? m_.credorDaUg.at(o.ug) : m_.credores[std::size_t(credor)];
}

void ExecucaoAno::empenhar(const Plano& p)
{
    Dotacao& d = m_.dotacoes[std::size_t(p.dotacao)];
    const Orgao& o = m_.orgaos[std::size_t(d.orgao)];
    const Natureza& n = m_.naturezas[std::size_t(d.natureza)];
    d.planejado -= p.valor;
    const Currency livre = d.livre();
    Currency valor = p.valor;
    // The commitment form refuses a value above the free balance: the
    // operator commits what is left, or gives up when it is next to nothing.
    if (valor > livre) {
        if (livre < Currency::fromUnits(10))
            return;
        valor = livre;
    }
    int& proximo = proximoEmpenho_[o.grupo];
    if (proximo == 0)
        proximo = o.grupo * 1000000 + 1;
    if (proximo > o.grupo * 1000000 + 999999)
        throw std::runtime_error("Bloco de numeração de empenhos esgotado");
    Empenho e;
    e.nemp = proximo++;
    e.dotacao = p.dotacao;
    e.credor = p.credor;
    e.grupo = o.grupo;
    e.data = p.data;
    e.tipo = p.tipo;
    e.valor = valor;
    e.estornarLiq = p.estornarLiq;
    e.estornarPag = p.estornarPag;
    const Credor& c = credorDoEmpenho(p.credor, o);
    // The commitments of a procurement to one participant stay within its
    // contract and amendment; beyond them the operator commits without it.
    int licitacao = p.licitacao;
    if (licitacao >= 0) {
        const Licitacao& l = m_.licitacoes[std::size_t(licitacao)];
        const Currency limite = l.valorContrato + (l.participantes.front() == p.credor ? l.valorAditivo : Currency());
        Currency& usado = empenhadoLicitacao_[{licitacao, p.credor}];
        if (usado + valor > limite)
            licitacao = -1;
        else
            usado += valor;
    }
    empenho_->gravar({e.nemp, p.data, c.doc, o.codigo, d.funcao, d.subfuncao, d.programa, d.acao, d.ndesp, d.fonte,
                      subelementoDoEmpenho(d.ndesp, d.funcao, e.nemp),
                      naturezaDePessoal(d.ndesp) ? 3
                      : c.pj                     ? 2
                                                 : 1,
                      kTipoServicoGerado, QString(QChar::fromLatin1(p.tipo)), QString(QChar::fromLatin1(p.meta)), valor,
                      livre,
                      licitacao >= 0 ? db::Value(m_.licitacoes[std::size_t(licitacao)].tipoLici)
                      : n.folha      ? db::Value()
                                     : db::Value("09"),
                      p.obra >= 0 ? "S" : "N", p.bem >= 0 ? "S" : "N",
                      historico(QStringLiteral("EMPENHO REFERENTE A %1 - %2").arg(n.descr, c.nome)), mmaa(p.data),
                      p.data, QString::number(m_.ano), m_.operador, QStringLiteral("GERADOR"),
                      // The appropriations carry no fonte detail: nor do their commitments.
                      QStringLiteral("0000"), n.folha ? db::Value(mmaa(p.data)) : db::Value(),
                      licitacao >= 0 ? db::Value(m_.licitacoes[std::size_t(licitacao)].numero) : db::Value(),
                      licitacao >= 0 ? db::Value(m_.licitacoes[std::size_t(licitacao)].ug) : db::Value(),
                      p.obra >= 0 ? db::Value(m_.obras[std::size_t(p.obra)].numero) : db::Value(),
                      p.bem >= 0 ? db::Value(m_.bens[std::size_t(p.bem)].codigo) : db::Value(),
                      p.convenio >= 0 ? db::Value(m_.convenios[std::size_t(p.convenio)].numero) : db::Value(),
                      p.divida >= 0 ? db::Value(m_.dividas[std::size_t(p.divida)].id) : db::Value(),
                      subelementoStnDoEmpenho(banco_, d.ndesp, &subelementosStn_)});
    d.empenhado += valor;
    const int indice = int(empenhos_.size());
    empenhos_.push_back(e);

    // The road: liquidations, and an annulment of what will not be used.
    Currency aAnular;
    if (p.anular)
        aAnular = parte(valor, s_.inteiro(10, 50));
    else if (p.tipo == '2' && !n.folha)
        aAnular = parte(valor, s_.inteiro(5, 20));
    const Currency aLiquidar = valor - aAnular;
    QDate ultima = p.data;
    if (!p.naoLiquidar) {
        for (int k = 0; k < p.parcelas; ++k) {
            const Currency v = k == p.parcelas - 1 ? aLiquidar - Currency::fromCents(aLiquidar.cents() / p.parcelas * k)
                                                   : Currency::fromCents(aLiquidar.cents() / p.parcelas);
            QDate d2;
            if (n.folha)
                d2 = QDate(m_.ano, k + 1, 25);
            else if (p.tipo == '2')
                d2 = p.data.addMonths(k + 1);
            else
                d2 = p.data.addDays(p.tipo == '1' ? s_.inteiro(3, 30) : 10 + 25 * k + s_.inteiro(0, 9));
            // What a late commitment delivers by the year's end is liquidated
            // on its last day, before the books close.
            if (p.tipo == '1' && d2.year() > m_.ano)
                d2 = QDate(m_.ano, 12, 31);
            agendar(d2, {Tipo::Liquidar, indice, v});
            ultima = std::max(ultima, d2);
        }
    }
    if (aAnular > Currency()) {
        const QDate d3 = p.tipo == '2' ? QDate(m_.ano, 12, int(s_.inteiro(10, 20))) : ultima.addDays(s_.inteiro(5, 20));
        agendar(std::max(d3, p.data.addDays(1)), {Tipo::Anular, indice, aAnular});
    }
}

void ExecucaoAno::liquidar(Empenho& e, Currency valor)
{
    // The liquidation form caps a parcel at what is left to liquidate.
    const Currency saldo = e.valor - e.anulado - (e.liquidado - e.estornadoLiq);
    const Currency v = minimo(valor, saldo);
    if (v <= Currency())
        return;
    const Dotacao& d = m_.dotacoes[std::size_t(e.dotacao)];
    const Natureza& n = m_.naturezas[std::size_t(d.natureza)];
    Liquidacao l;
    l.codigo = ++codigoLiquidacao_;
    l.parcela = ++e.parcelaLiq;
    l.empenho = int(&e - empenhos_.data());
    l.valor = v;
    const Orgao& o = m_.orgaos[std::size_t(d.orgao)];
    const Credor& c = credorDoEmpenho(e.credor, o);
    const QString subelemento = subelementoDoEmpenho(d.ndesp, d.funcao, e.nemp);
    // The document the liquidation window asks for: a payroll group, or an
    // invoice (a payroll's other elements name only its kind).
    DocumentoFiscal doc;
    if (!n.folha) {
        const int numero = int(s_.inteiro(1, 99999));
        l.dataNf = std::max(e.data, hoje_.addDays(-s_.inteiro(0, 5)));
        doc = documentoFiscal(d.ndesp, subelemento, c.doc, c.pj, l.dataNf, numero);
        l.numeroNf = doc.numero;
        if (l.numeroNf.isEmpty())
            l.dataNf = QDate();
    } else {
        doc.tipo = documentoFiscal(d.ndesp, subelemento, c.doc, c.pj, hoje_, 0).tipo;
    }
    const QString grupo =
        liquidacaoDeFolha(d.ndesp, subelemento) ? grupoFolhaLivre(banco_, t_, o.ug, mmaa(hoje_), r_) : QString();
    liquidacao_->gravar({l.codigo, e.nemp, l.parcela, QString::number(m_.ano), hoje_, v,
                         l.numeroNf.isEmpty() ? db::Value() : db::Value(l.numeroNf),
                         l.numeroNf.isEmpty() ? db::Value() : db::Value(doc.serie),
                         l.dataNf.isValid() ? db::Value(l.dataNf) : db::Value(), o.codigo, mmaa(hoje_), hoje_,
                         m_.operador, l.numeroNf.isEmpty() ? db::Value() : db::Value(v), doc.tipo,
                         grupo.isEmpty() ? db::Value() : db::Value(grupo),
                         doc.chave.isEmpty() ? db::Value() : db::Value(doc.chave)});
    e.liquidado += v;
    const int li = int(liquidacoes_.size());
    liquidacoes_.push_back(l);
    const int ei = l.empenho;
    if (e.estornarLiq) {
        e.estornarLiq = false;
        const Currency r = parte(v, s_.inteiro(10, 50));
        agendar(hoje_.addDays(s_.inteiro(1, 3)), {Tipo::EstornarLiquidacao, ei, r, li});
        agendar(hoje_.addDays(s_.inteiro(5, 12)), {Tipo::Pagar, ei, v - r, li});
        agendar(hoje_.addDays(s_.inteiro(14, 25)), {Tipo::Anular, ei, r});
    } else if (n.folha) {
        agendar(hoje_.addDays(3), {Tipo::Pagar, ei, v, li});
    } else if (e.estornarPag || s_.chance(960)) {
        agendar(hoje_.addDays(s_.inteiro(1, 20)), {Tipo::Pagar, ei, v, li});
    }
}

void ExecucaoAno::estornarLiquidacao(Empenho& e, int liquidacao, Currency valor)
{
    const Liquidacao& l = liquidacoes_[std::size_t(liquidacao)];
    // Only what is liquidated and not yet paid can be reversed.
    const Currency v = minimo(minimo(valor, l.valor), e.liquidoAPagar());
    if (v <= Currency())
        return;
    const Dotacao& d = m_.dotacoes[std::size_t(e.dotacao)];
    estornoLiq_->gravar({++codigoEstornoLiq_, e.nemp, m_.orgaos[std::size_t(d.orgao)].codigo, l.codigo, l.parcela,
                         hoje_, v, mmaa(hoje_), QStringLiteral("SERVICO PRESTADO EM QUANTIDADE MENOR QUE A LIQUIDADA"),
                         hoje_, m_.operador});
    e.estornadoLiq += v;
}

void ExecucaoAno::pagar(Empenho& e, Currency bruto, int liquidacao)
{
    const Currency g = minimo(bruto, e.liquidoAPagar());
    if (g <= Currency())
        return;
    const Dotacao& d = m_.dotacoes[std::size_t(e.dotacao)];
    const Orgao& o = m_.orgaos[std::size_t(d.orgao)];
    const Natureza& n = m_.naturezas[std::size_t(d.natureza)];
    const Credor& c = credorDoEmpenho(e.credor, o);
    const Liquidacao& l = liquidacoes_[std::size_t(liquidacao)];

    struct Retida {
        int conta;
        int oe;
        QString receita;
        QString descr;
        Currency valor;
    };
    std::vector<Retida> retidas;
    auto reter = [&](int conta, int oe, const QString& receita, const char* descr, std::int64_t centesimos) {
        const Currency v = aliquota(g, centesimos);
        if (v > Currency())
            retidas.push_back({conta, oe, receita, QString::fromLatin1(descr), v});
    };
    // An individual provider's INSS: 11 % of what the month's payments
    // leave under the ceiling.
    auto reterInss = [&]() {
        Currency& base = baseInss_[{e.credor, hoje_.month()}];
        const Currency abaixo = minimo(g, tetoInss(m_.ano) - base);
        base += g;
        if (abaixo > Currency()) {
            const Currency v = aliquota(abaixo, 1100);
            if (v > Currency())
                retidas.push_back({m_.contaINSS, 2, {}, QStringLiteral("INSS RETIDO"), v});
        }
    };
    switch (n.retencoes) {
    case Retencoes::Folha:
        reter(m_.contaRPPS, 2, {}, "CONTRIBUICAO AO REGIME PROPRIO", 1100);
        reter(m_.contaIRRF, 1, m_.receitaIRRF, "IRRF SOBRE A FOLHA", 750);
        break;
    case Retencoes::ServicoPJ:
        reter(m_.contaISS, 1, m_.receitaISS, "ISS RETIDO", 500);
        if (c.pj)
            reter(m_.contaIRRF, 1, m_.receitaIRRF, "IRRF RETIDO", 150);
        else
            reterInss();
        break;
    case Retencoes::ServicoPF:
        reterInss();
        if (g > Currency::fromUnits(2000))
            reter(m_.contaIRRF, 1, m_.receitaIRRF, "IRRF RETIDO", 750);
        break;
    case Retencoes::Nenhuma:
        break;
    }
    Currency retido;
    for (const Retida& r : retidas)
        retido += r.valor;

    const int banco = m_.banco(o.grupo, d.fonte);
    // Paid from the fonte's cash of the year, or later when it has the cash
    // (not this year when the year ends first).
    Currency& caixa = caixaDoAno_[{banco, d.fonte}];
    const bool ordinariaDoExecutivo = o.grupo == 2 && d.fonte == u"001";
    if (caixa - (ordinariaDoExecutivo ? duodecimosReservados() : Currency()) < g) {
        agendar(hoje_.addDays(7), {Tipo::Pagar, int(&e - empenhos_.data()), bruto, liquidacao});
        return;
    }
    caixa -= g;
    const int parcela = ++e.parcelaPag;
    Caixa p;
    p.codigo = ++codigoCaixa_;
    p.id = ++idCaixa_;
    p.chave = m_.contaEmpenhosAPagar;
    p.conta = banco;
    p.rd = 2;
    p.oe = 1;
    p.dc = QStringLiteral("-");
    p.nemp = e.nemp;
    p.parcela = parcela;
    p.vlEmp = g;
    p.valor = g - retido;
    p.data = hoje_;
    p.fornecedor = c.doc;
    p.tpPago = d.fonte;
    p.doc = QStringLiteral("NE: %1-%2").arg(CompletarZeros(e.nemp, 7), CompletarZeros(parcela, 2));
    p.cheque = CompletarZeros(s_.inteiro(1, 999999), 6);
    p.historico = historico(QStringLiteral("PAGAMENTO DO EMPENHO %1 PARCELA %2 - %3 - %4")
                                .arg(CompletarZeros(e.nemp, 7), CompletarZeros(parcela, 2), n.descr, c.nome));
    p.vibInss = p.vibIrrf = p.vibRpps = baseSefip(d.ndesp);
    if (!l.numeroNf.isEmpty()) {
        p.numeroNf = l.numeroNf;
        p.dataNf = l.dataNf;
    }
    gravarCaixa(p);
    for (const Retida& r : retidas) {
        Caixa q;
        q.codigo = p.codigo;
        q.id = ++idCaixa_;
        q.conta = banco;
        q.chave = r.conta;
        q.rd = 1;
        q.oe = r.oe;
        q.codReceita = r.receita;
        q.dc = QStringLiteral("+");
        q.valor = r.valor;
        q.vlEmp = g;
        q.historico = historico(
            QStringLiteral("%1 - Redito sobre o pagamento do Empenho Nº %2.").arg(r.descr, CompletarZeros(e.nemp, 7)));
        q.retencao = QStringLiteral("S");
        q.tipoLanRec = 1;
        q.tpPago = d.fonte;
        q.doc = QStringLiteral("%1-%2.%3")
                    .arg(r.oe == 1 ? QStringLiteral("RO") : QStringLiteral("RE"), CompletarZeros(p.codigo, 6),
                         CompletarZeros(r.conta, 5));
        q.data = hoje_;
        q.fornecedor = c.doc;
        q.parcela = parcela;
        q.nemp = e.nemp;
        q.competenciaRef = mmaa(hoje_);
        if (r.oe == 1) {
            // Withheld taxes of group 11 are ordinary resources whatever the
            // payment's source; the account must carry that source.
            if (d.fonte != u"001" && d.fonte != u"111" && d.fonte != u"211") {
                q.tpPago = QStringLiteral("001");
                if (tpPago_.insert({banco, q.tpPago}).second)
                    tpPago_i_->gravar({banco, q.tpPago, "N"});
            }
            ligarReceitaConta(banco, r.receita, o.ug);
            arrecadado_[{r.receita, q.tpPago}] += r.valor;
        } else {
            aRecolher_[{hoje_.month(), r.conta, banco, q.tpPago}] += r.valor;
        }
        gravarCaixa(q);
        if (e.estornarPag)
            retidasDoPagamento_[p.id].push_back(q);
    }
    e.pago += g;
    if (e.estornarPag) {
        e.estornarPag = false;
        agendar(hoje_.addDays(s_.inteiro(1, 5)),
                {Tipo::EstornarPagamento, int(&e - empenhos_.data()), g, p.id, parcela, liquidacao});
    }
}

void ExecucaoAno::estornarPagamento(Empenho& e, int id, int parcela, Currency bruto, int liquidacao)
{
    const Currency g = minimo(bruto, e.pago);
    if (g <= Currency())
        return;
    const Dotacao& d = m_.dotacoes[std::size_t(e.dotacao)];
    Caixa p;
    p.codigo = ++codigoCaixa_;
    p.id = ++idCaixa_;
    p.chave = m_.contaEmpenhosAPagar;
    p.conta = m_.banco(e.grupo, d.fonte);
    p.tpLancamento = 2;
    p.rd = 2;
    p.oe = 1;
    p.dc = QStringLiteral("-");
    p.nemp = e.nemp;
    p.parcela = parcela;
    p.vlEmp = g;
    p.valor = g;
    p.data = hoje_;
    p.fornecedor = credorDoEmpenho(e.credor, m_.orgaos[std::size_t(m_.dotacoes[std::size_t(e.dotacao)].orgao)]).doc;
    p.tpPago = d.fonte;
    p.doc = QStringLiteral("NE: %1-%2").arg(CompletarZeros(e.nemp, 7), CompletarZeros(parcela, 2));
    p.historico = historico(QStringLiteral("ESTORNO DO PAGAMENTO DO EMPENHO %1 PARCELA %2 - CHEQUE DEVOLVIDO")
                                .arg(CompletarZeros(e.nemp, 7), CompletarZeros(parcela, 2)));
    p.estornoId = id;
    p.vibInss = p.vibIrrf = p.vibRpps = baseSefip(d.ndesp);
    gravarCaixa(p);
    // As the payment form reverses them: one row per withholding of the
    // movement, on its account and revenue code, naming it in ESTORNO_ID.
    const auto retidas = retidasDoPagamento_.find(id);
    int sequencia = 0;
    for (const Caixa& r : retidas != retidasDoPagamento_.end() ? retidas->second : std::vector<Caixa>{}) {
        Caixa q = r;
        q.codigo = p.codigo;
        q.id = ++idCaixa_;
        q.tpLancamento = 2;
        q.estornoId = r.id;
        q.retencao = QStringLiteral("N");
        q.data = hoje_;
        q.competenciaRef = mmaa(hoje_);
        q.complemento = CompletarZeros(p.codigo, 5) + CompletarZeros(++sequencia, 2);
        q.doc = QStringLiteral("%1-%2.%3")
                    .arg(r.oe == 1 ? QStringLiteral("RO") : QStringLiteral("RE"), CompletarZeros(p.codigo, 6),
                         CompletarZeros(r.chave, 5));
        q.historico = historico(QStringLiteral("ESTORNO DE RECEITA DE RETENÇÃO DO EMPENHO: %1 - PARCELA: %2, PELO "
                                               "MOTIVO DE ESTORNO DO PAGAMENTO DO MESMO.")
                                    .arg(CompletarZeros(e.nemp, 7), CompletarZeros(parcela, 2)));
        gravarCaixa(q);
        if (r.oe == 1) {
            arrecadado_[{r.codReceita, r.tpPago}] -= r.valor;
        } else {
            // Not yet paid over: the month's remittance shrinks.
            const auto a = aRecolher_.find({r.data.month(), r.chave, r.conta, r.tpPago});
            if (a != aRecolher_.end() && a->second >= r.valor)
                a->second -= r.valor;
        }
    }
    // The fonte gets back what the bank got back: the gross less the
    // withholdings reversed with it.
    Currency devolvido = g;
    if (retidas != retidasDoPagamento_.end()) {
        for (const Caixa& r : retidas->second)
            devolvido -= r.valor;
        retidasDoPagamento_.erase(retidas);
    }
    caixaDoAno_[{p.conta, d.fonte}] += std::max(devolvido, Currency());
    e.pago -= g;
    agendar(hoje_.addDays(s_.inteiro(2, 10)), {Tipo::Pagar, int(&e - empenhos_.data()), g, liquidacao});
}

void ExecucaoAno::anular(Empenho& e, Currency valor)
{
    // An annulment may exceed neither what is unliquidated nor what is unpaid.
    const Currency usado = std::max(e.liquidado - e.estornadoLiq, e.pago);
    const Currency v = minimo(valor, e.valor - e.anulado - usado);
    if (v <= Currency())
        return;
    int& proximo = proximaAnulacao_[e.grupo];
    if (proximo == 0)
        proximo = e.grupo * 1000000 + 1;
    Dotacao& d = m_.dotacoes[std::size_t(e.dotacao)];
    estornoEmp_->gravar({proximo++, e.nemp, m_.orgaos[std::size_t(d.orgao)].codigo, QString::number(m_.ano), hoje_, v,
                         QStringLiteral("ANULACAO DE SALDO NAO UTILIZADO DO EMPENHO"), "N", mmaa(hoje_), hoje_,
                         m_.operador, QStringLiteral("GERADOR"), 1});
    e.anulado += v;
    d.empenhado -= v;
    anulacoesPorDotacao_[e.dotacao].emplace_back(hoje_, v);
}

} // namespace tavrin::gerador
