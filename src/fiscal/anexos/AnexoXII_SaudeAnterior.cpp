// The tables of Anexo XII for the exercises 2018 and 2019: the manual's
// earlier layout, with the expense by group of nature, the expense not
// counted for the minimum and VI = IV - V, the percentage applied, the
// restos a pagar of ASPS by year and the expense by subfunção. 2018 has
// the ITR among the taxes, its own SUS transfer codes, no fonte 930 among
// the other resources and VIII from the percentage.
#include "fiscal/anexos/AnexoXII_Saude.h"

namespace tavrin {

namespace {

using FXII = FormulaXII;

// Base of the other line helpers: it sets the two codes, the text and the formula and leaves all
// else at the struct's defaults, so a helper adds just what its kind of line needs. `sit` is
// written by hand because the 2019 table skips a number and could not take it from the row's
// place. `ref` is the code by which a later sum can name the line.
LinhaEdicaoXII linhaAnterior(const char* sit, const char* ref, const char* desc, FXII formula)
{
    LinhaEdicaoXII l;
    l.sit = QString::fromLatin1(sit);
    l.referencia1 = QString::fromLatin1(ref);
    // The descriptions hold accented letters, so they must be read as UTF-8; Latin-1 would turn
    // each such letter into two characters.
    l.desc1 = QString::fromUtf8(desc);
    l.formula = formula;
    return l;
}

// The general form, with separate terms for forecast and receipts; the 2019 SUS lines need it
// because some codes count in the receipts and not in the forecast.
LinhaEdicaoXII receitaAnterior(const char* sit, const char* ref, const char* desc,
                               std::vector<TermoReceitaXII> previsao, std::vector<TermoReceitaXII> realizada)
{
    LinhaEdicaoXII l = linhaAnterior(sit, ref, desc, FXII::Receita);
    l.previsao = std::move(previsao);
    l.realizada = std::move(realizada);
    return l;
}

// Forecast and receipts of the same prefixes.
LinhaEdicaoXII receitaAnterior(const char* sit, const char* ref, const char* desc,
                               std::initializer_list<const char*> codigos)
{
    // The list is parsed twice so that each side of the line owns its terms.
    return receitaAnterior(sit, ref, desc, termosReceitaXII(codigos), termosReceitaXII(codigos));
}

// `parcelas` may name lines by code ("I") or by place in the section ("#1"). Lines without a code
// can be reached by place alone, so a row inserted above them shifts what the sum adds.
LinhaEdicaoXII somaAnterior(const char* sit, const char* ref, const char* desc, FXII formula, QStringList parcelas)
{
    LinhaEdicaoXII l = linhaAnterior(sit, ref, desc, formula);
    l.parcelas = std::move(parcelas);
    // The paid amount goes with expense sums, here IV and V; the revenue sums and the difference
    // VI leave the flag off.
    l.pagoEmValor10 = formula == FXII::SomaDespesa;
    return l;
}

// Função 10 (every subfunção and goal type) over the natures and resources
// given; percentages over `base` (empty: the line's own updated
// appropriation).
LinhaEdicaoXII despesaAnterior(const char* sit, const char* desc, QStringList naturezas, bool pago,
                               const char* base = "", QStringList naturezasFora = {}, QStringList fontes = {})
{
    // These lines carry no code, so the totals reach them by their place in the section.
    LinhaEdicaoXII l = linhaAnterior(sit, "", desc, FXII::Despesa);
    l.recurso = RecursoXII::Saude;
    // Needed because `subfuncao` stays empty here, which by itself would leave out subfunções 301
    // to 306.
    l.todasSubfuncoes = true;
    l.naturezas = std::move(naturezas);
    l.naturezasFora = std::move(naturezasFora);
    l.fontes = std::move(fontes);
    l.pagoEmValor10 = pago;
    l.base = QString::fromLatin1(base);
    return l;
}

// A row whose amounts are 0 in these editions. It still takes a place in its section and so counts
// in the "#n" numbering of the totals.
LinhaEdicaoXII zero(const char* sit, const char* desc)
{
    LinhaEdicaoXII l = linhaAnterior(sit, "", desc, FXII::Zero);
    l.base = QStringLiteral("IV");
    return l;
}

SecaoEdicaoXII receitasBaseAnterior(bool e2018)
{
    SecaoEdicaoXII s{QStringLiteral("0001"), BlocoXII::Linhas, {}};
    s.linhas = {
        e2018
            ? receitaAnterior("1", "I", "RECEITAS DE IMPOSTOS LÍQUIDA (I)",
                              {"1118011", "1118014", "1118023", "1113", "1112011"})
            : receitaAnterior("1", "I", "RECEITAS DE IMPOSTOS LÍQUIDA (I)", {"1118011", "1118014", "1118023", "1113"}),
        receitaAnterior("2", "", "  Imposto Predial e Territorial Urbano-IPTU", {"11180111"}),
        receitaAnterior("3", "", "  Imposto sobre Transmissão de Bens Intervivos-ITBI", {"11180141"}),
        receitaAnterior("4", "", "  Imposto sobre Serviço de Qualquer Natureza-ISS", {"11180231"}),
        receitaAnterior("5", "", "  Imposto de Renda Retido na Fonte-IRRF",
                        {"11130111", "11130211", "11130311", "11130321", "11130331", "11130341"}),
    };
    if (e2018)
        s.linhas.push_back(receitaAnterior("6", "", "  Imposto Territorial Rural-ITR", {"11120111"}));
    // The fines, debts and their charges: the last digit of the tax's code.
    const auto acessorios = [&](const char* sit, const char* desc, char digito) {
        // Seven-digit stems of the property, transfer, service and withheld income taxes; one more
        // digit makes the code. With '2' the stem 1118011 becomes 11180112.
        QStringList codigos{QStringLiteral("1118011"), QStringLiteral("1118014"), QStringLiteral("1118023"),
                            QStringLiteral("1113011"), QStringLiteral("1113021"), QStringLiteral("1113031"),
                            QStringLiteral("1113032"), QStringLiteral("1113033"), QStringLiteral("1113034")};
        if (e2018)
            codigos << QStringLiteral("1112011");
        std::vector<TermoReceitaXII> termos;
        // The empty resource list lets the term match any resource.
        for (const QString& c : codigos)
            termos.push_back({c + QLatin1Char(digito), {}});
        s.linhas.push_back(receitaAnterior(sit, "", desc, termos, termos));
    };
    acessorios("7", "  Multas, Juros de Mora e Outros Encargos dos Impostos", '2');
    acessorios("8", "  Dívida Ativa dos Impostos", '3');
    acessorios("9", "  Multas, Juros de Mora e Outros Encargos da Dívida", '4');
    for (LinhaEdicaoXII l : {
             receitaAnterior("10", "II", "RECEITAS DE TRANSFERÊNCIAS CONSTITUCIONAIS E LEGAIS (II)",
                             {"17180121", "17180151", "17180611", "17280111", "17280121", "17280131", "172802"}),
             receitaAnterior("11", "", "  Cota-Parte FPM", {"17180121"}),
             receitaAnterior("12", "", "  Cota-Parte ITR", {"17180151"}),
             receitaAnterior("13", "", "  Cota-Parte IPVA", {"17280121"}),
             receitaAnterior("14", "", "  Cota-Parte ICMS", {"17280111"}),
             receitaAnterior("15", "", "  Cota-Parte IPI-Exportação", {"17280131"}),
             receitaAnterior("16", "", "  Compensações Financeiras Provenientes de Impostos e Transf. Constitucionais",
                             {"17180611", "172802"}),
             receitaAnterior("17", "", "      Desoneração ICMS (LC 87/96)", {"17180611"}),
             receitaAnterior("18", "", "      Outras", {"172802"}),
             somaAnterior("19", "III",
                          "TOTAL DAS RECEITAS PARA APURAÇÃO DA APLIC. AÇÕES SERV. PUBL. SAÚDE (III) = I + II",
                          FXII::SomaReceita, {QStringLiteral("I"), QStringLiteral("II")}),
         })
        s.linhas.push_back(l);
    return s;
}

// Both branches must give exactly five lines, the SUS total and its four origins, because the
// closing total of the section counts places from the top.
SecaoEdicaoXII receitasAdicionais(bool e2018)
{
    SecaoEdicaoXII s{QStringLiteral("0002"), BlocoXII::Linhas, {}};
    if (e2018)
        s.linhas = {
            receitaAnterior("20", "", "TRANSFERÊNCIAS DE RECURSOS DOS SISTEMA ÚNICO DE SAÚDE-SUS",
                            {"17180311", "17280311", "17380111", "1630011"}),
            receitaAnterior("21", "", "  Provenientes da União", {"17180311"}),
            receitaAnterior("22", "", "  Provenientes dos Estados", {"17280311"}),
            receitaAnterior("23", "", "  Provenientes de Outros Municípios", {"17380111"}),
            receitaAnterior("24", "", "  Outras Receitas do SUS", {"1630011"}),
        };
    else
        s.linhas = {
            receitaAnterior("20", "", "TRANSFERÊNCIAS DE RECURSOS DOS SISTEMA ÚNICO DE SAÚDE-SUS",
                            termosReceitaXII({"171803", "171804", "172803", "173801", "1630011", "241804"}),
                            termosReceitaXII({"214:13210011", "215:13210011", "171803", "171804", "214:17180811",
                                              "215:17180811", "172803", "173801", "1630011", "241804"})),
            receitaAnterior("21", "", "  Provenientes da União", termosReceitaXII({"171803", "171804", "241804"}),
                            termosReceitaXII({"171803", "171804", "214:17180811", "215:17180811", "241804"})),
            receitaAnterior("22", "", "  Provenientes dos Estados", {"172803"}),
            receitaAnterior("23", "", "  Provenientes de Outros Municípios", {"173801"}),
            receitaAnterior("24", "", "  Outras Receitas do SUS", termosReceitaXII({"1630011"}),
                            termosReceitaXII({"214:13210011", "215:13210011", "1630011"})),
        };
    for (LinhaEdicaoXII l : {
             receitaAnterior("25", "", "TRANSFERÊNCIAS VOLUNTÁRIAS",
                             {"17181011", "17281011", "17381011", "24181011", "24281011", "24381011"}),
             receitaAnterior("26", "", "RECEITAS DE OPERAÇÕES DE CRÉDITO VINCULADAS À SAÚDE", {"21180121", "21280121"}),
             receitaAnterior("27", "", "OUTRAS RECEITAS PARA FINANCIAMENTO DA SAÚDE", {"999999"}),
             somaAnterior("28", "", "TOTAL RECEITAS ADICIONAIS PARA FINANCIAMENTO DA SAÚDE", FXII::SomaReceita,
                          {QStringLiteral("#1"), QStringLiteral("#6"), QStringLiteral("#7"), QStringLiteral("#8")}),
         })
        s.linhas.push_back(l);
    return s;
}

SecaoEdicaoXII despesasPorNatureza()
{
    // The one-digit natures 3 and 4 give the two headings and the two-digit ones their detail, so
    // IV adds only places 1 and 5; adding the detail too would count it twice. No base is given,
    // which puts the percentages over each line's own updated appropriation.
    SecaoEdicaoXII s{QStringLiteral("0003"), BlocoXII::Linhas, {}};
    s.linhas = {
        despesaAnterior("29", "DESPESAS CORRENTES", {QStringLiteral("3")}, true),
        despesaAnterior("30", "  Pessoal e Encargos Sociais", {QStringLiteral("31")}, false),
        despesaAnterior("31", "  Juros e Encargos da Dívida", {QStringLiteral("32")}, false),
        despesaAnterior("32", "  Outras Despesas Correntes", {QStringLiteral("33")}, false),
        despesaAnterior("33", "DESPESAS DE CAPITAL", {QStringLiteral("4")}, true),
        despesaAnterior("34", "  Investimentos", {QStringLiteral("44")}, false),
        despesaAnterior("35", "  Inversões Financeiras", {QStringLiteral("45")}, false),
        despesaAnterior("36", "  Amortização da Dívida", {QStringLiteral("46")}, false),
        somaAnterior("37", "IV", "TOTAL DAS DESPESAS COM SAÚDE (IV)", FXII::SomaDespesa,
                     {QStringLiteral("#1"), QStringLiteral("#5")}),
    };
    return s;
}

SecaoEdicaoXII despesasNaoComputadas(bool e2018)
{
    const QStringList inativos{QStringLiteral("319001"), QStringLiteral("319003")};
    const auto fontes = [&](std::initializer_list<const char*> cs) {
        QStringList l;
        for (const char* c : cs)
            l << QString::fromLatin1(c);
        if (!e2018 && l.contains(QStringLiteral("001")))
            l << QStringLiteral("930");
        return l;
    };
    SecaoEdicaoXII s{QStringLiteral("0004"), BlocoXII::Linhas, {}};
    s.linhas = {
        despesaAnterior("38", "DESPESAS COM INATIVOS E PENSIONISTAS", inativos, true, "IV"),
        zero("39", "DESPESAS COM ASSIST. SAÚDE QUE NÃO ATENDE AO PRINCÍPIO DE ACESSO UNIVERSAL"),
        despesaAnterior("40", "DESPESAS CUSTEADAS COM OUTROS RECURSOS", {}, true, "IV", inativos,
                        fontes({"001", "090", "212", "213", "214", "215", "220", "230", "240", "290"})),
        despesaAnterior("41", "  Recursos de Transferência do Sistema Único de Saúde - SUS", {}, false, "IV", inativos,
                        fontes({"212", "213", "214", "215"})),
        despesaAnterior("42", "  Recursos de Operações de Crédito", {}, false, "IV", inativos, fontes({"230"})),
        despesaAnterior("43", "  Outros Recursos", {}, false, "IV", inativos,
                        fontes({"001", "090", "220", "240", "290"})),
        zero("44", "OUTRAS AÇÕES E SERVIÇOS NÃO COMPUTADOS"),
        zero("45", "RESTOS A PAGAR NÃO PROCESSADOS INSCRITOS INDEVIDAMENTE NO EXERC. SEM DISPON. FINANCEIRA(1)"),
        zero("46", "DESPESAS CUSTEADAS COM DISPON. DE CAIXA VINCULADA AOS RESTOS A PAGAR CANCELADOS(2)"),
        zero("47", "DESP. CUSTEADAS RECURSOS VINC. À PARC. PERCENT. MÍN. NÃO APLIC. AÇÕES SERV. SAÚDE EXERC. "
                   "ANTER.(3)"),
        somaAnterior("48", "V", "TOTAL DAS DESPESAS NÃO COMPUTADAS (V)", FXII::SomaDespesa,
                     {QStringLiteral("#1"), QStringLiteral("#2"), QStringLiteral("#3"), QStringLiteral("#7"),
                      QStringLiteral("#8"), QStringLiteral("#9"), QStringLiteral("#10")}),
        somaAnterior("49", "VI", "TOTAL DAS DESPESAS COM AÇÕES E SERVIÇOS PÚBLICOS DE SAÚDE (VI) = (IV - V)",
                     FXII::Diferenca, {QStringLiteral("IV"), QStringLiteral("V")}),
    };
    s.linhas[10].base = QStringLiteral("IV");
    s.linhas[11].base = QStringLiteral("IV");
    return s;
}

} // namespace

// Any edition other than 2018 gets the 2019 tables, so the caller must pass one of these two.
EdicaoAnexoXII edicaoAnteriorAnexoXII(EdicaoRREO e)
{
    const bool e2018 = e == EdicaoRREO::E2018;
    EdicaoAnexoXII ed;
    ed.edicao = e;
    ed.colunasAnteriores = true;
    ed.diferencaPorPercentual = e2018;
    // The order matters: V and VI in the fourth section use IV of the third, and the percentages
    // there take IV as base. The last six sections have no lines because the builder computes
    // their blocks in code.
    ed.secoes = {
        receitasBaseAnterior(e2018),
        receitasAdicionais(e2018),
        despesasPorNatureza(),
        despesasNaoComputadas(e2018),
        {QStringLiteral("0005"), BlocoXII::PercentualAplicado, {}},
        {QStringLiteral("0006"), BlocoXII::DiferencaMinimo, {}},
        {QStringLiteral("0007"), BlocoXII::ControleRestos, {}},
        {QStringLiteral("0008"), BlocoXII::RestosCancelados, {}},
        {QStringLiteral("0009"), BlocoXII::LimiteAnterior, {}},
        {QStringLiteral("0010"), BlocoXII::Subfuncoes, {}},
    };
    return ed;
}

} // namespace tavrin
