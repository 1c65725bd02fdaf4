#include "ExecucaoAno.h"

#include "CadastrosAno.h"
#include "DocumentosDespesaAno.h"
#include "PatrimonioAno.h"
#include "ReceitasFiscaisAno.h"

#include "core/Funcoes.h"
#include "db/Database.h"
#include "execution/PagamentoEmpenho.h"

#include <algorithm>
#include <set>
#include <stdexcept>

namespace tavrin::gerador {

namespace {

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
                              "VIBRPPS",
                              "ANO_REF_EXTRA"});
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
                                      "SUBELEMENTO_STN",
                                      "DIVIDACONSOLIDADA"});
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
        if ((elemento == u"21" || elemento == u"71") && !m_.dividas.empty()) {
            p.divida = 0;
            p.credor = m_.dividas.front().credor;
        }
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
    licitarGrandesCompras();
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

void ExecucaoAno::licitarGrandesCompras()
{
    // Each unit's large purchases of one creditor rest on a procurement of
    // their own, won by that creditor, whose contract covers them all: a
    // purchase of 100.000,00 or more, and every purchase without procurement
    // of a creditor the unit buys 100.000,00 or more from in the year. A
    // purchase beyond what its procurement's contract still covers (the
    // plans are in date order) counts as one without.
    const std::size_t antes = m_.licitacoes.size();
    std::map<std::pair<int, int>, Currency> contratado;       // (procurement, creditor) -> committed
    std::map<std::pair<QString, int>, Currency> semLicitacao; // (unit, creditor) -> bought without one
    for (Plano& p : planos_) {
        const Dotacao& d = m_.dotacoes[std::size_t(p.dotacao)];
        if (!pedeLicitacao(d.ndesp, QString(), kLimiteSemLicitacao))
            continue;
        if (p.licitacao >= 0) {
            const Licitacao& l = m_.licitacoes[std::size_t(p.licitacao)];
            Currency& usado = contratado[{p.licitacao, p.credor}];
            const Currency limite =
                l.valorContrato + (l.participantes.front() == p.credor ? l.valorAditivo : Currency());
            if (usado + p.valor <= limite) {
                usado += p.valor;
                continue;
            }
            p.licitacao = -1;
        }
        semLicitacao[{m_.orgaos[std::size_t(d.orgao)].ug, p.credor}] += p.valor;
    }
    std::map<std::tuple<QString, int, QString>, int> porCompra; // (unit, creditor, element) -> procurement
    for (Plano& p : planos_) {
        const Dotacao& d = m_.dotacoes[std::size_t(p.dotacao)];
        if (p.licitacao >= 0 || !pedeLicitacao(d.ndesp, QString(), kLimiteSemLicitacao))
            continue;
        const Orgao& o = m_.orgaos[std::size_t(d.orgao)];
        if (!pedeLicitacao(d.ndesp, QString(), p.valor) && semLicitacao[{o.ug, p.credor}] < kLimiteSemLicitacao)
            continue;
        const QString elemento = d.ndesp.mid(4, 2);
        const auto [i, nova] = porCompra.try_emplace({o.ug, p.credor, elemento}, int(m_.licitacoes.size()));
        if (nova) {
            Licitacao l;
            l.numero = CompletarZeros(std::int64_t(m_.licitacoes.size()) + 1, 5) + QString::number(m_.ano);
            const bool obra = elemento == u"51";
            // Works by concorrência, purchases and services by pregão eletrônico.
            l.tipoLici = obra ? QStringLiteral("01") : QStringLiteral("10");
            l.ug = o.ug;
            l.descricao = (obra ? QStringLiteral("CONTRATACAO DE SERVICOS DE ENGENHARIA - ")
                                : QStringLiteral("REGISTRO DE PRECOS - ")) +
                          m_.naturezas[std::size_t(d.natureza)].descr;
            l.homologacao = QDate(m_.ano - 1, 12, 20);
            l.participantes = {p.credor};
            m_.licitacoes.push_back(l);
        }
        m_.licitacoes[std::size_t(i->second)].valorContrato += p.valor;
        p.licitacao = i->second;
    }
    for (std::size_t k = antes; k < m_.licitacoes.size(); ++k) {
        Licitacao& l = m_.licitacoes[k];
        l.valor = l.valorContrato = centenasAcima(l.valorContrato);
    }
    gravarLicitacoes(m_, antes, banco_, t_, r_);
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
    // The debt's interest and principal are owed to its creditor.
    if ((elemento == u"21" || elemento == u"71") && !m_.dividas.empty()) {
        p.divida = um(m_.dividas.size());
        p.credor = m_.dividas[std::size_t(p.divida)].credor;
    }
    if (d.fonte == u"190" && !m_.convenios.empty()) {
        p.convenio = um(m_.convenios.size());
        // The commitment window refuses an agreement celebrated after the
        // commitment: one of the year's first days waits for it.
        const Convenio& c = m_.convenios[std::size_t(p.convenio)];
        if (p.data < c.celebracao)
            p.data = proximoDiaUtil(c.celebracao);
    }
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
        devolverDeposito(e.valor, e.aux, e.aux2);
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

} // namespace tavrin::gerador
