#include "statements/dcasp/FluxosCaixa.h"

#include "db/Database.h"
#include "db/Query.h"
#include "statements/dcasp/SomasDiario.h"

#include <functional>

namespace tavrin {

using namespace dcasp;

namespace {

// Revenue (realised and its deductions) by classification, and the paid
// expense by nature and function.
const QString kSqlReceitasPagamentos = QStringLiteral(R"(
select CONTABIL, DC, substring(REFERENCIA from 1 for 8), substring(MSC_ND from 1 for 6), cast(null as varchar(10)),
       MSC_FS, sum(VALOR)
  from TBLANCONTABIL
 where MMAA <= :fim and UND_GESTORA in (:unidades)
   and (CONTABIL in ('621200000', '622130400', '631400000', '632200000') or CONTABIL starting with '6213')
 group by CONTABIL, DC, substring(REFERENCIA from 1 for 8), substring(MSC_ND from 1 for 6), MSC_FS)");

// Cash, the receivables and restitutable values of the other operating
// flows, and the intra-budget variations, by the kind of line and whether it
// is an opening one.
const QString kSqlCaixa = QStringLiteral(R"(
select substring(CONTABIL from 1 for 4), DC, TIPO, TPMOVIMENTO,
       case when substring(MMAA from 1 for 2) = '00' then 1 else 0 end, sum(VALOR)
  from TBLANCONTABIL
 where MMAA <= :fim and UND_GESTORA in (:unidades)
   and (CONTABIL starting with '111' or CONTABIL starting with '1132' or CONTABIL starting with '1138'
        or CONTABIL starting with '1212' or CONTABIL starting with '2188' or CONTABIL starting with '451'
        or CONTABIL starting with '457' or CONTABIL starting with '351' or CONTABIL starting with '357')
 group by substring(CONTABIL from 1 for 4), DC, TIPO, TPMOVIMENTO,
       case when substring(MMAA from 1 for 2) = '00' then 1 else 0 end)");

const QString kSqlFuncoes = QStringLiteral("select CODIGO, DESCR from TBFUNCAO order by CODIGO");

struct GrupoCaixa {
    QString prefixo; // the account's first four characters
    int dc = 0, tipo = 0, tpMovimento = 0;
    bool abertura = false;
    Currency valor;
};

// One exercise's journal as the statement reads it.
struct AnoCaixa {
    SomasDiario somas;
    std::vector<GrupoCaixa> caixa;

    Currency caixaSoma(const std::function<bool(const GrupoCaixa&)>& f, int debito, int credito) const
    {
        Currency total;
        for (const GrupoCaixa& g : caixa)
            if (f(g))
                total += g.valor * (g.dc == 1 ? debito : g.dc == 2 ? credito : 0);
        return total;
    }
};

AnoCaixa lerAno(db::Database& banco, const Competencia& fim, const QStringList& unidades, int& consultas)
{
    AnoCaixa a{lerSomasDiario(&banco, kSqlReceitasPagamentos, fim.mmaaaa(), unidades, consultas), {}};
    for (const auto& r : consultarDiario(banco, kSqlCaixa, fim.mmaaaa(), unidades, consultas))
        a.caixa.push_back({r[0].asString().trimmed(), r[1].asInt(), r[2].asInt(), r[3].asInt(), r[4].asInt() == 1,
                           r[5].asCurrency()});
    return a;
}

// The column's text outside the list; a null column is in no list and
// outside none, as the database compares it.
Filtro fora(const Filtro& em, std::optional<QString> GrupoDiario::*coluna)
{
    return [em, coluna](const GrupoDiario& g) { return (g.*coluna).has_value() && !em(g); };
}

Filtro ou(std::initializer_list<Filtro> alternativas)
{
    return [l = std::vector<Filtro>(alternativas)](const GrupoDiario& g) {
        for (const Filtro& f : l)
            if (f(g))
                return true;
        return false;
    };
}

// Realised revenue less its deductions.
Currency receita(const AnoCaixa& a, const Filtro& f)
{
    return a.somas.credoras(conta("621200000"), f) - a.somas.devedoras(prefixo("6213"), f);
}

Currency pago(const AnoCaixa& a, const Filtro& f)
{
    return a.somas.credoras(conta("622130400"), f) + a.somas.credoras(conta("631400000"), f) +
           a.somas.credoras(conta("632200000"), f);
}

// Credits less debits of the realised revenue (no deduction), for the
// previous-year rules of the editions up to 2018.
Currency creditosMenosDebitos(const AnoCaixa& a, const char* conta, const Filtro& f)
{
    return a.somas.creditos(dcasp::conta(conta), f) - a.somas.debitos(dcasp::conta(conta), f);
}

bool comecaCom(const QString& prefixo, std::initializer_list<const char*> inicios)
{
    for (const char* i : inicios)
        if (prefixo.startsWith(QLatin1String(i)))
            return true;
    return false;
}

// The other operating inflows (row 11) and outflows (row 16): receivables
// and restitutable values moved outside the opening and the closing, the
// revenue of the other operating codes, and the intra-budget variations of
// the treasury.
Currency outrosIngressos(const AnoCaixa& a)
{
    auto recebiveis = [](int dc, int tipo) {
        return [dc, tipo](const GrupoCaixa& g) {
            return comecaCom(g.prefixo, {"1132", "1138", "1212", "2188"}) && g.dc == dc && g.tipo == tipo &&
                   !g.abertura && g.tpMovimento < 3;
        };
    };
    const Currency A = a.caixaSoma(recebiveis(2, 1), 1, 1);
    const Currency B = a.caixaSoma(recebiveis(1, 2), 1, 1);
    const Currency C = receita(a, ou({ref(1, 2, {"19", "79"}), ref(1, 6, {"292000", "892000"}), ref(1, 7, {"8212041"}),
                                      ref(1, 8, {"29400011", "29900011", "89400011", "89900011"})}));
    Currency E;
    for (const GrupoCaixa& g : a.caixa)
        if (comecaCom(g.prefixo, {"451", "457"}) && g.tpMovimento == 2)
            E += g.dc == 2 ? g.valor : -g.valor;
    return A - B + C + E;
}

Currency outrosDesembolsos(const AnoCaixa& a)
{
    auto recebiveis = [](int dc, int tipo) {
        return [dc, tipo](const GrupoCaixa& g) {
            return comecaCom(g.prefixo, {"1132", "1138", "1212", "2188"}) && g.dc == dc && g.tipo == tipo &&
                   !g.abertura && g.tpMovimento < 3;
        };
    };
    Currency E;
    for (const GrupoCaixa& g : a.caixa)
        if (comecaCom(g.prefixo, {"351", "357"}) && g.tpMovimento == 2)
            E += g.dc == 1 ? g.valor : -g.valor;
    return a.caixaSoma(recebiveis(1, 1), 1, 1) - a.caixaSoma(recebiveis(2, 2), 1, 1) + E;
}

// Debits less credits of cash: the opening alone or up to the end.
Currency caixa(const AnoCaixa& a, bool soAbertura)
{
    return a.caixaSoma(
        [soAbertura](const GrupoCaixa& g) { return g.prefixo.startsWith(u"111") && (!soAbertura || g.abertura); }, 1,
        -1);
}

using Calculo = std::function<Currency(const AnoCaixa&)>;

class Fluxos {
public:
    Fluxos(ContextoDemonstracao& c, const AnoCaixa& atual, const std::optional<AnoCaixa>& anterior)
        : c(c), ano(c.competencia.ano()), atual(atual), anterior(anterior)
    {}

    std::vector<LinhaDemonstracao> linhas;

    void operacionais()
    {
        titulo("FCAO", "FLUXOS DE CAIXA DAS ATIVIDADES OPERACIONAIS");
        const Par entradas = bloco("INGRES_AO", [&] {
            valor("ITCM", "    Impostos, Taxas e Contribuições de Melhoria", rec(ref(1, 2, {"11", "71"})));
            valor("RC", "    Receita de Contribuições", rec(ref(1, 2, {"12", "72"})));
            valor("RP", "    Receita Patrimonial",
                  rec(e(ref(1, 2, {"13", "73"}), fora(remuneracao(), &GrupoDiario::referencia))));
            valor("RA", "    Receita Agropecuária", rec(ref(1, 2, {"14", "74"})));
            valor("RI", "    Receita Industrial", rec(ref(1, 2, {"15", "75"})));
            valor("RS", "    Receita de Serviços", rec(ref(1, 2, {"16", "76"})));
            valor("RD", "    Remuneração das Disponibilidades",
                  rec(ref(1, 7,
                          {"1321001", "1321002", "1321003", "1321004", "7321001", "7321002", "7321003", "7321004",
                           "2930000", "8930000"})));
            valor("TR", "    Transferências recebidas", rec(ref(1, 2, {"17", "77", "24", "84"})));
            valor("ORIO", "    Outras Receitas/Ingressos Operacionais", outrosIngressos);
        });
        const Par saidas = bloco("DESEMB_AO", [&] {
            valor("PDD", "    Pessoal e demais despesas",
                  pg(e(nd(1, 2, {"31", "33"}), fora(nd(3, 2, {"91"}), &GrupoDiario::nd))));
            valor("JED", "    Juros e encargos da dívida",
                  pg(e(nd(1, 6,
                          {"329021", "329022", "329023", "329024", "329025", "329521", "329621", "469073", "469074",
                           "469075"}),
                       fs(1, 10, {"28841", "28842", "28843", "28844"}))));
            valor("TC", "    Transferências concedidas", pg(nd(3, 2, {"91"})));
            valor("ODO", "    Outros desembolsos operacionais", outrosDesembolsos);
        });
        liquido("FCLAO", "Fluxo de caixa líquido das atividades operacionais (I)", entradas, saidas);
    }

    void investimento()
    {
        titulo("FCAI", "FLUXOS DE CAIXA DAS ATIVIDADES DE INVESTIMENTO");
        const Par entradas = bloco("INGRES_AI", [&] {
            valor("AB", "    Alienação de bens", rec(ref(1, 2, {"22", "82"})));
            valor("AEFC", "    Amortização de empréstimos e financiamentos concedidos", rec(ref(1, 2, {"23", "83"})));
            zero("OII", "    Outros ingressos de investimentos");
        });
        const Filtro aquisicao = e(
            ou({e(nd(1, 2, {"44"}), nd(5, 2, {"51", "52", "61"})), e(nd(1, 2, {"45"}), nd(5, 2, {"63", "64", "65"}))}),
            fora(nd(3, 2, {"91"}), &GrupoDiario::nd));
        const Filtro concessao = e(nd(1, 2, {"45"}), nd(5, 2, {"66"}));
        const Par saidas = bloco("DESEMB_AI", [&] {
            valor("AANC", "    Aquisição de ativos não circulantes", pg(aquisicao));
            valor("CEF", "    Concessão de empréstimos e financiamentos", pg(concessao));
            valor("ODI", "    Outros desembolsos de investimentos", [=](const AnoCaixa& a) {
                return pago(a, nd(1, 2, {"44", "45"})) - pago(a, aquisicao) - pago(a, concessao);
            });
        });
        liquido("FCLAI", "Fluxo de caixa líquido das atividades de investimentos (II)", entradas, saidas);
    }

    void financiamento()
    {
        titulo("FCAF", "FLUXOS DE CAIXA DAS ATIVIDADES DE FINANCIAMENTO");
        const Par entradas = bloco("INGRES_AF", [&] {
            valor("OP", "    Operação de crédito", rec(ref(1, 2, {"21", "81"})));
            // Up to the 2018 edition the previous year's capital integration
            // came under other codes, without deductions.
            const Calculo integralizacao = rec(ref(1, 4, {"2910", "8910"}));
            valor("ICSED", "    Integralização do capital social de empresas dependentes", integralizacao,
                  ano > 2018 ? integralizacao : Calculo([](const AnoCaixa& a) {
                      return creditosMenosDebitos(a, "621200000",
                                                  ref(1, 4, {"2520", "2521", "2522", "8520", "8521", "8522"}));
                  }));
            zero("OIF", "    Outros ingressos de financiamentos");
        });
        const Par saidas = bloco("DESEMB_AF", [&] {
            valor("ARD", "    Amortização/Refinanciamento da dívida",
                  pg(e(nd(1, 2, {"46"}),
                       fora(nd(1, 6, {"469071", "469072", "469076", "469077", "469073", "469074", "469075"}),
                            &GrupoDiario::nd))));
            valor("ODI", "    Outros desembolsos financeiros", pg(nd(1, 6, {"469071", "469072", "469076", "469077"})));
        });
        liquido("FCLAI", "Fluxo de caixa líquido das atividades financeiras (III)", entradas, saidas);
    }

    void caixaFinal()
    {
        linha("01", "GLCEC", "GERAÇÃO LÍQUIDA DE CAIXA E EQUIVALENTE DE CAIXA (I+II+III)", geracao_.atual,
              geracao_.anterior);
        linha("01", "ESPAÇO", "");
        linha("01", "ESPAÇO", "");
        auto anteriorOuZero = [&](bool abertura) { return anterior ? caixa(*anterior, abertura) : Currency(); };
        linha("01", "CECI", "Caixa e Equivalente de caixa inicial", caixa(atual, true), anteriorOuZero(true));
        linha("01", "CECI", "Caixa e Equivalente de caixa final", caixa(atual, false), anteriorOuZero(false));
    }

    void transferencias()
    {
        slot_ = {};
        linha("03", "QTR", "TRANSFERÊNCIAS RECEBIDAS");
        // Up to the 2018 edition the previous year's transfers came under the
        // 17xx codes.
        const bool edicaoAtual = ano > 2018;
        auto recebida = [&](const char* chave, const char* descricao, const Filtro& f, const Calculo& antiga,
                            bool total) {
            const Calculo atualFormula = rec(f);
            const Par v = par(atualFormula, edicaoAtual ? atualFormula : antiga, false);
            linha("03", chave, descricao, v.atual, v.anterior);
            if (total)
                slot_ += v;
        };
        auto antigas = [](std::initializer_list<const char*> codigos, bool deducao) -> Calculo {
            const Filtro f = ref(1, 4, codigos);
            return [f, deducao](const AnoCaixa& a) {
                Currency v = creditosMenosDebitos(a, "621200000", f);
                if (deducao)
                    v -= a.somas.debitos(conta("621310100"), f) - a.somas.creditos(conta("621310100"), f);
                return v;
            };
        };
        recebida("TRI", "Intergovernamentais", ref(1, 3, {"171", "172", "173", "241", "242", "243"}),
                 antigas({"1721", "1722", "1723", "1761", "1762", "1763"}, true), false);
        recebida("1718", "    da União", ref(1, 3, {"171", "241"}), antigas({"1721", "1761"}, true), true);
        recebida("1728", "    de Estados e Distrito Federal", ref(1, 3, {"172", "242"}),
                 antigas({"1722", "1762"}, true), true);
        recebida("1738", "    de Municípios", ref(1, 3, {"173", "243"}), antigas({"1723", "1763"}, false), true);
        if (edicaoAtual)
            recebida("INTRA", "Intragovernamentais", ref(1, 3, {"771", "772", "773", "841", "842", "843"}), {}, true);
        else
            linha("03", "INTRA", "Intragovernamentais", Currency(), Currency());
        recebida(
            "1758", "Outras transferências recebidas",
            ref(1, 3, {"174", "175", "176", "177", "178", "244", "245", "246", "247", "248",
                       "274", "275", "276", "277", "278", "844", "845", "846", "847", "848"}),
            [](const AnoCaixa& a) {
                return creditosMenosDebitos(
                    a, "621200000",
                    ou({ref(1, 2, {"77"}), ref(1, 4, {"1724", "1730", "1740", "1750", "1764", "1765"})}));
            },
            true);
        linha("03", "TOTAL_TR", "Total das Transferências Recebidas", slot_.atual, slot_.anterior);

        slot_ = {};
        linha("03", "QTC", "TRANSFERÊNCIAS CONCEDIDAS");
        const std::size_t intergovernamentais = linhas.size();
        linha("03", "TCI", "Intergovernamentais");
        auto concedida = [&](const char* chave, const char* descricao, const Filtro& f) {
            const Par v = par(pg(f), pg(f), true);
            linha("03", chave, descricao, v.atual, v.anterior);
            slot_ += v;
        };
        concedida("TCU", "    da União", nd(1, 4, {"3320", "3322", "4420", "4422"}));
        concedida(
            "TCE", "    de Estados e Distrito Federal",
            nd(1, 4, {"3130", "3330", "3331", "3332", "3335", "4430", "4431", "4432", "4435", "4436", "4530", "4532"}));
        concedida(
            "TCM", "    do Municípios",
            nd(1, 4, {"3340", "3341", "3342", "3345", "3346", "4440", "4441", "4442", "4445", "4446", "4540", "4542"}));
        concedida("TCP", "    a Consórcio Público",
                  nd(1, 4, {"3171", "3173", "3174", "3371", "3372", "3373", "3374", "4471", "4472", "4473", "4474"}));
        linhas[intergovernamentais].valores[0] = slot_.atual;
        linhas[intergovernamentais].valores[1] = slot_.anterior.value_or(Currency());
        concedida("INTRA", "Intragovernamentais", nd(1, 4, {"3191", "3391", "4491", "4591"}));
        concedida("TCO", "Outras transferências concedidas",
                  nd(1, 4, {"3180", "3350", "3360", "3370", "3380", "4450", "4470", "4476", "4480", "4550", "4580"}));
        linha("03", "TOTAL_TC", "Total das Transferências Concedidas", slot_.atual, slot_.anterior);
        c.etapa(QStringLiteral("transferencias"));
    }

    void funcoes()
    {
        slot_ = {};
        db::Query q(c.banco);
        q.setSql(kSqlFuncoes);
        q.open();
        for (const auto& r : q.rows()) {
            const QString codigo = r[0].asString().trimmed();
            const Calculo f = pg(e(nd(1, 2, {"31", "33"}),
                                   [codigo](const GrupoDiario& g) { return g.fs && igualSql(g.fs->left(2), codigo); }));
            const Par v = par(f, f, false);
            LinhaDemonstracao l{QStringLiteral("04"), QStringLiteral("FUNCAO") + codigo, r[1].asString().trimmed(), {}};
            l.valores[0] = v.atual;
            l.valores[1] = v.anterior;
            linhas.push_back(std::move(l));
            slot_ += v;
        }
        linha("04", "TOTAL_FUNC", "Total das Despesas de Pessoal e Demais Despesas por Função", slot_.atual,
              slot_.anterior);
        c.etapa(QStringLiteral("funcoes"));
    }

    void jurosDivida()
    {
        slot_ = {};
        const Filtro juros = nd(1, 6, {"329021", "329023", "329025", "329521", "329621", "469073", "469074", "469075"});
        auto divida = [&](const char* chave, const char* descricao, const Filtro& f) {
            const Par v = par(pg(f), pg(f), false);
            linha("05", chave, descricao, v.atual, v.anterior);
            slot_ += v;
        };
        divida("DJDI", "Juros e Correção Monetária da Dívida Interna", e(juros, fs(1, 10, {"28841", "28843"})));
        divida("DJDE", "Juros e Correção Monetária da Dívida Externa", e(juros, fs(1, 10, {"28842", "28844"})));
        divida(
            "DJDOE", "Outros Encargos da Dívida",
            e(nd(1, 2, {"32"}), e(fora(nd(1, 6, {"329021", "329023", "329095", "329521", "329621"}), &GrupoDiario::nd),
                                  fora(fs(1, 10, {"28841", "28842", "28843", "28844"}), &GrupoDiario::fs))));
        linha("05", "TOTAL_DJD", "Total dos Juros e Encargos da Dívida", slot_.atual, slot_.anterior);
    }

private:
    // Current and previous column; the previous one empty when that year is
    // not there.
    struct Par {
        std::optional<Currency> atual, anterior;
        Par& operator+=(const Par& o)
        {
            atual = atual.value_or(Currency()) + o.atual.value_or(Currency());
            anterior = anterior.value_or(Currency()) + o.anterior.value_or(Currency());
            return *this;
        }
    };

    static Calculo rec(const Filtro& f)
    {
        return [f](const AnoCaixa& a) { return receita(a, f); };
    }
    static Calculo pg(const Filtro& f)
    {
        return [f](const AnoCaixa& a) { return pago(a, f); };
    }
    static Filtro remuneracao()
    {
        return ref(1, 7, {"1321001", "1321002", "1321003", "1321004", "7321001", "7321002", "7321003", "7321004"});
    }

    Par par(const Calculo& doAtual, const Calculo& doAnterior, bool anteriorZero) const
    {
        Par v;
        v.atual = doAtual(atual);
        if (anterior)
            v.anterior = doAnterior(*anterior);
        else if (anteriorZero)
            v.anterior = Currency();
        return v;
    }

    void linha(const char* tipo, const char* chave, const char* descricao, std::optional<Currency> v1 = {},
               std::optional<Currency> v2 = {})
    {
        LinhaDemonstracao l{QString::fromLatin1(tipo), QString::fromUtf8(chave), QString::fromUtf8(descricao), {}};
        l.valores[0] = v1;
        l.valores[1] = v2;
        linhas.push_back(std::move(l));
    }
    void titulo(const char* chave, const char* descricao) { linha("01", chave, descricao); }

    // A value row of a section: into the section's running totals.
    void valor(const char* chave, const char* descricao, const Calculo& f, const Calculo& doAnterior = {})
    {
        const Par v = par(f, doAnterior ? doAnterior : f, false);
        linha("01", chave, descricao, v.atual, v.anterior);
        slot_ += v;
    }
    void zero(const char* chave, const char* descricao)
    {
        linha("01", chave, descricao, Currency(), Currency());
        slot_ += Par{Currency(), Currency()};
    }

    // A heading that receives the total of the rows written under it.
    Par bloco(const char* chave, const std::function<void()>& linhasDoBloco)
    {
        const std::size_t i = linhas.size();
        linha("01", chave, chave[0] == 'I' ? "Ingressos" : "Desembolsos");
        slot_ = {Currency(), Currency()};
        linhasDoBloco();
        linhas[i].valores[0] = slot_.atual;
        linhas[i].valores[1] = slot_.anterior;
        return slot_;
    }

    void liquido(const char* chave, const char* descricao, const Par& entradas, const Par& saidas)
    {
        const Par v{*entradas.atual - *saidas.atual, *entradas.anterior - *saidas.anterior};
        linha("01", chave, descricao, v.atual, v.anterior);
        linha("01", "ESPAÇO", "");
        geracao_ += v;
    }

    ContextoDemonstracao& c;
    const int ano;
    const AnoCaixa& atual;
    const std::optional<AnoCaixa>& anterior;
    Par slot_, geracao_{Currency(), Currency()};
};

} // namespace

std::vector<LinhaDemonstracao> GerarDemonstracaoFluxosCaixaDCASP(ContextoDemonstracao& c)
{
    const AnoCaixa atual = lerAno(c.banco, c.competencia, c.unidades, c.consultas);
    // The previous exercise whole; a year that is not there or cannot be
    // read leaves its column as the statement says.
    std::optional<AnoCaixa> anterior;
    if (c.anterior && c.anterior->connected()) {
        try {
            anterior = lerAno(*c.anterior, Competencia(12, c.competencia.ano() - 1), c.unidades, c.consultas);
        } catch (const std::exception&) {
            anterior.reset();
        }
    }
    Fluxos f(c, atual, anterior);
    f.operacionais();
    f.investimento();
    f.financiamento();
    f.caixaFinal();
    c.etapa(QStringLiteral("fluxos"));
    f.transferencias();
    f.funcoes();
    f.jurosDivida();
    c.etapa(QStringLiteral("juros"));
    return std::move(f.linhas);
}

} // namespace tavrin
