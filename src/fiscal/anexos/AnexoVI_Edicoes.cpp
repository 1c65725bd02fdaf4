/*
 * Builds the row tables that the assembly in AnexoVI_Resultados.cpp walks from top to bottom, one
 * table per edition. A revenue or expense row says either what to sum (code prefixes, or a filter
 * on the nature) or which other rows to add and subtract by reference. Since 2019 starts as a copy
 * of 2021 and 2018 as a copy of 2019, a change to the 2021 table reaches the other editions unless
 * they override it. The order inside a table matters: rows are looked up among those already
 * added, and the later editions cut the closing rows by position.
 */
#include "fiscal/anexos/AnexoVI_Resultados.h"

#include <algorithm>

// The lines of Anexo VI by edition: the 2021 table, the same in 2020, and
// the 2019 and 2018 tables made from it by their differences.
namespace tavrin {

namespace {

// Modalities, digits 3 and 4 of a nature, that put a "33" expense under 33D. One that is absent
// from the list falls under 33T, so adding an entry moves money between the two rows without
// changing row 33.
const QStringList kModalidades{QStringLiteral("22"), QStringLiteral("32"), QStringLiteral("42"), QStringLiteral("67"),
                               QStringLiteral("72"), QStringLiteral("90"), QStringLiteral("91"), QStringLiteral("93"),
                               QStringLiteral("94"), QStringLiteral("95"), QStringLiteral("96"), QStringLiteral("99")};

// The literals of this file hold accented text, hence the UTF-8 decoding instead of a Latin-1 one.
QString textoUtf8(const char* s)
{
    return QString::fromUtf8(s);
}

// Row summed from the revenue codes. Its terms stay empty, which is how executar knows to sum
// prefixes; an empty prefix list gives a row of zeros, as in line III.
LinhaReceitaAnexoVI receita(const char* ref, const char* desc, const char* sit, QStringList prefixos)
{
    return {textoUtf8(ref), textoUtf8(desc), textoUtf8(sit), std::move(prefixos), {}};
}
// Row computed from other rows. The terms must not be empty, or executar would take it for a
// summed row with no prefixes and show zero.
LinhaReceitaAnexoVI derivada(const char* ref, const char* desc, const char* sit, TermosAnexoVI t)
{
    return {textoUtf8(ref), textoUtf8(desc), textoUtf8(sit), {}, std::move(t)};
}

// The filters capture a decoded copy by value, because they are kept in the table long after this
// call has returned.
FiltroNaturezaAnexoVI categoria(const char* c)
{
    const QString v = textoUtf8(c);
    return [v](const QString& n) { return n.left(1) == v; };
}
// Matches the first two digits, so "46" takes every nature that begins with 46 whatever its
// modality and element.
FiltroNaturezaAnexoVI grupoNatureza(const char* g)
{
    const QString v = textoUtf8(g);
    return [v](const QString& n) { return n.left(2) == v; };
}
// Looks at digits 1-2 and 5-6 and skips the modality between them: 459066 has "45" and "66", so it
// belongs to line XVII whether the modality is 90 or another.
FiltroNaturezaAnexoVI elemento45(const char* e)
{
    const QString v = textoUtf8(e);
    return [v](const QString& n) { return n.left(2) == u"45" && n.mid(4, 2) == v; };
}
// One test serves both halves of group 33, so each nature of the group matches exactly one of
// them: 339030 has modality 90, which is listed, and matches only with naLista true; 334030 has
// 40, which is not, and matches only with false.
FiltroNaturezaAnexoVI modalidade33(bool naLista)
{
    return [naLista](const QString& n) { return n.left(2) == u"33" && kModalidades.contains(n.mid(2, 2)) == naLista; };
}

// The last argument limits the liquidations of restos to rows whose own month is up to the
// competência even in an edition that does not limit the payments; see colunasDespesa.
LinhaDespesaAnexoVI despesa(const char* ref, const char* desc, const char* sit, FiltroNaturezaAnexoVI f,
                            bool liquidacaoAteCompetencia = false)
{
    LinhaDespesaAnexoVI l;
    l.referencia1 = textoUtf8(ref);
    l.desc1 = textoUtf8(desc);
    l.sit = textoUtf8(sit);
    l.filtro = std::move(f);
    l.liquidacaoRestosAteCompetencia = liquidacaoAteCompetencia;
    return l;
}
// No filter is set here. That holds only because executar tests the terms first and never asks a
// row with terms for its filter.
LinhaDespesaAnexoVI despesaDerivada(const char* ref, const char* desc, const char* sit, TermosAnexoVI t)
{
    LinhaDespesaAnexoVI l;
    l.referencia1 = textoUtf8(ref);
    l.desc1 = textoUtf8(desc);
    l.sit = textoUtf8(sit);
    l.termos = std::move(t);
    return l;
}

// Here sit comes before desc, the reverse of the other helpers, and both are plain strings, so a
// swap compiles. Without a kind the row shows zero; the terms are read only for Formula.
LinhaFinalAnexoVI linhaFinal(const char* tipo, const char* ref, const char* sit, const char* desc,
                             ValorFinalAnexoVI v = ValorFinalAnexoVI::Zero, TermosAnexoVI t = {})
{
    return {textoUtf8(tipo), textoUtf8(ref), textoUtf8(sit), textoUtf8(desc), v, std::move(t)};
}

// Kept in one place because rows 14151619 and 14151619X must sum the same codes.
const char* const kDemaisCorrentes[] = {"14", "15", "16", "19", "74", "75", "76", "79"};

QStringList lista(std::initializer_list<const char*> ps)
{
    QStringList r;
    for (const char* p : ps)
        r << textoUtf8(p);
    return r;
}

// The base table. Revenue prefixes mostly come in pairs, 1 with 7 and 2 with 8, so that both
// series of codes reach the same row. References are the keys of the terms: renaming one means
// changing each term that names it, here and in the two editions derived from this one.
EdicaoAnexoVI montarAnexoVI2021()
{
    using V = ValorFinalAnexoVI;
    EdicaoAnexoVI e;
    e.edicao = EdicaoRREO::E2021;
    QStringList demais;
    for (const char* p : kDemaisCorrentes)
        demais << textoUtf8(p);
    // A derived row must stand after every row it names, since it is computed as soon as it is
    // added. With 11 at 1000, IPTU 300, ISS 200, ITBI 50 and IRRF 150, row 11X shows 300. A prefix
    // added to a detail row must also lie inside its parent's prefixes, or the remainder row would
    // subtract money the parent never had.
    e.receitas = {
        receita("I", "RECEITAS CORRENTES (I)", "1", lista({"1", "7"})),
        receita("11", "   Impostos, Taxas e Contribuições de Melhoria", "2", lista({"11", "71"})),
        receita("1118011", "      IPTU", "3", lista({"1118011"})),
        receita("1118023", "      ISS", "4", lista({"1118023"})),
        receita("1118014", "      ITBI", "5", lista({"1118014"})),
        receita("1113", "      IRRF", "9", lista({"1113"})),
        derivada("11X", "      Outros Impostos, Taxas e Contribuições de Melhoria", "10",
                 termosAnexoVI({{1, "11"}, {-1, "1118011"}, {-1, "1118023"}, {-1, "1118014"}, {-1, "1113"}})),
        receita("12", "   Contribuições", "11", lista({"12", "72"})),
        receita("13", "   Receita Patrimonial", "12", lista({"13", "73"})),
        receita("II", "      Aplicações Financeiras (II)", "13", lista({"1321", "7321"})),
        derivada("13X", "      Outras Receitas Patrimoniais", "14", termosAnexoVI({{1, "13"}, {-1, "II"}})),
        receita("17", "   Transferências Correntes", "15", lista({"17", "77"})),
        receita("17180121", "      Cota-Parte do FPM", "16", lista({"1718012", "1718013", "1718014"})),
        receita("17280111", "      Cota-Parte do ICMS", "18", lista({"1728011"})),
        receita("17280121", "      Cota-Parte do IPVA", "19", lista({"1728012"})),
        receita("17180151", "      Cota-Parte do ITR", "20", lista({"1718015"})),
        receita("17180611", "      Transferências da LC 87/1996", "21", lista({"1718061"})),
        receita("17280131", "      Transferências da LC 61/1989", "22", lista({"1728013"})),
        receita("175801", "      Transferências do FUNDEB", "23", lista({"175801", "1718091"})),
        derivada("17X", "      Outras Transferências Correntes", "24",
                 termosAnexoVI({{1, "17"},
                                {-1, "17180121"},
                                {-1, "17280111"},
                                {-1, "17280121"},
                                {-1, "17180151"},
                                {-1, "17180611"},
                                {-1, "17280131"},
                                {-1, "175801"}})),
        receita("14151619", "   Demais Receitas Correntes", "25", demais),
        receita("III", "      Outras Receitas Financeiras (III)", "26", {}),
        // Queried again, not derived from "14151619".
        receita("14151619X", "      Receitas Correntes Restantes", "27", demais),
        derivada("IV", "RECEITAS PRIMÁRIAS CORRENTES (IV) = (I - II - III)", "28",
                 termosAnexoVI({{1, "I"}, {-1, "II"}, {-1, "III"}})),
        receita("V", "RECEITAS DE CAPITAL (V)", "29", lista({"2", "8"})),
        receita("VI", "   Operações de Crédito (VI)", "30", lista({"21", "81"})),
        receita("VII", "   Amortização de Empréstimos (VII)", "31", lista({"23", "83"})),
        receita("22", "   Alienação de Bens", "32", lista({"22", "82"})),
        receita("VIII", "      Receitas de Alienação de Investimentos Temporários (VIII)", "33",
                lista({"2218011", "8218011"})),
        receita("IX", "      Receitas de Alienação de Investimentos Permanentes (IX)", "34",
                lista({"2218012", "8218012"})),
        derivada("2X", "      Outras Alienações de Bens", "35", termosAnexoVI({{1, "22"}, {-1, "VIII"}, {-1, "IX"}})),
        receita("24", "   Transferências de Capital", "36", lista({"24", "84"})),
        receita("24C", "      Convênios", "37",
                lista({"241810", "242810", "243810", "244810", "841810", "842810", "843810", "844810"})),
        derivada("24X", "      Outras Transferências de Capital", "38", termosAnexoVI({{1, "24"}, {-1, "24C"}})),
        receita("29", "   Outras Receitas de Capital", "39", lista({"29"})),
        receita("X", "      Outras Receitas de Capital Não Primárias (X)", "40", lista({"292", "293", "294"})),
        receita("291", "      Outras Receitas de Capital Primárias", "41", lista({"291", "299"})),
        derivada("XI", "RECEITAS PRIMÁRIAS DE CAPITAL (XI) = (V - VI - VII - VIII - IX - X)", "42",
                 termosAnexoVI({{1, "V"}, {-1, "VI"}, {-1, "VII"}, {-1, "VIII"}, {-1, "IX"}, {-1, "X"}})),
        derivada("XII", "RECEITA PRIMÁRIA TOTAL (XII) = (IV + XI)", "43", termosAnexoVI({{1, "IV"}, {1, "XI"}})),
    };
    // 33T and 33D have an empty sit and take no part in any formula; they only split row 33. XXI
    // starts from the whole category 4 and removes the financial items: XVI 900, XVII 50, XX 300
    // and the other two at zero give 550.
    e.despesas = {
        despesa("XIII", "DESPESAS CORRENTES (XIII)", "44", categoria("3")),
        despesa("31", "   Pessoal e Encargos Sociais", "45", grupoNatureza("31")),
        despesa("XIV", "   Juros e Encargos da Dívida (XIV)", "46", grupoNatureza("32")),
        despesa("33", "   Outras Despesas Correntes", "47", grupoNatureza("33")),
        despesa("33T", "      Transferências Constitucionais e Legais", "", modalidade33(false)),
        despesa("33D", "      Demais Despesas Correntes", "", modalidade33(true)),
        despesaDerivada("XV", "DESPESAS PRIMÁRIAS CORRENTES (XV) = (XIII - XIV)", "51",
                        termosAnexoVI({{1, "XIII"}, {-1, "XIV"}})),
        despesa("XVI", "DESPESAS DE CAPITAL (XVI)", "52", categoria("4"), true),
        despesa("44", "   Investimentos", "53", grupoNatureza("44")),
        despesa("45", "   Inversões Financeiras", "54", grupoNatureza("45")),
        despesa("XVII", "      Concessão de Empréstimos e Financiamentos (XVII)", "55", elemento45("66")),
        despesa("XVIII", "      Aquisição de Título de Capital já Integralizado (XVIII)", "56", elemento45("64")),
        despesa("XIX", "      Aquisição de Título de Crédito (XIX)", "57", elemento45("63")),
        despesaDerivada("45X", "      Demais Inversões Financeiras", "58",
                        termosAnexoVI({{1, "45"}, {-1, "XVII"}, {-1, "XVIII"}, {-1, "XIX"}})),
        despesa("XX", "   Amortização da Dívida (XX)", "59", grupoNatureza("46")),
        despesaDerivada("XXI", "DESPESAS PRIMÁRIAS DE CAPITAL (XXI) = (XVI - XVII - XVIII - XIX - XX)", "60",
                        termosAnexoVI({{1, "XVI"}, {-1, "XVII"}, {-1, "XVIII"}, {-1, "XIX"}, {-1, "XX"}})),
        despesa("XXII", "RESERVA DE CONTINGÊNCIA (XXII)", "61", categoria("9")),
        despesaDerivada("XXIII", "DESPESA PRIMÁRIA TOTAL (XXIII) = (XV + XXI + XXII)", "62",
                        termosAnexoVI({{1, "XV"}, {1, "XXI"}, {1, "XXII"}})),
    };
    // The captions of XXV and XXVI belong to the edition because the assembly writes those two
    // rows itself, outside the row tables.
    e.legendaXXV = textoUtf8("JUROS, ENCARGOS E VARIAÇÕES MONENTÁRIAS ATIVOS (XXV)");
    e.legendaXXVI = textoUtf8("JUROS, ENCARGOS E VARIAÇÕES MONENTÁRIAS PASSIVOS (XXVI)");
    // The closing rows, computed in this order after XXXII and XXXIII exist. With XXXII 100,
    // XXXIII 10, IX 5, XXXVI 20 and the rest zero, XXXIX is 65; with XXV 8 and XXVI 30, XL is then
    // 65 - 8 + 30 = 87. Row 86 needs its two parts directly below it, because they are found by
    // position.
    e.finais = {
        linhaFinal("09", "IX", "78", "RECEITA DE ALIENAÇÃO DE INVESTIMENTOS PERMANENTES (IX)", V::ReceitaIX),
        linhaFinal("09", "XXXIV", "79", "PASSIVOS RECONHECIDOS NA DC (XXXIV)"),
        linhaFinal("09", "XXXV", "80", "VARIAÇÃO CAMBIAL (XXXV)"),
        linhaFinal("09", "XXXVI", "81", "PAGAMENTO DE PRECATÓRIOS INTEGRANTES DA DC (XXXVI)", V::Precatorios),
        linhaFinal("09", "XXXVII", "82", "AJUSTES RELATIVOS AO RRPS (XXXVII)"),
        linhaFinal("09", "XXXVIII", "83", "OUTROS AJUSTES (XXXVIII)"),
        linhaFinal(
            "09", "XXXIX", "84",
            "RESULTADO NOMINAL AJUSTADO - Abaixo da Linha (XXXIX) = (XXXII - XXXIII - IX + XXXIV + XXXV - XXXVI + "
            "XXXVII + XXXVIII)",
            V::Formula,
            termosAnexoVI({{1, "XXXII"},
                           {-1, "XXXIII"},
                           {-1, "IX"},
                           {1, "XXXIV"},
                           {1, "XXXV"},
                           {-1, "XXXVI"},
                           {1, "XXXVII"},
                           {1, "XXXVIII"}})),
        linhaFinal("10", "XL", "85", "RESULTADO PRIMÁRIO - Abaixo da Linha (XL) = XXXIX - (XXV - XXVI))", V::Formula,
                   termosAnexoVI({{1, "XXXIX"}, {-1, "XXV"}, {1, "XXVI"}})),
        linhaFinal("11", "86", "86", "SALDO DE EXERCÍCIOS ANTERIORES", V::SomaDasDuasSeguintes),
        linhaFinal("11", "87", "87", "   Recursos Arrecadados em Exercícios Anteriores - RPPS"),
        linhaFinal("11", "88", "88",
                   "   Superávit Financeiro Utilizado para Abertura e Reabertura de Créditos Adicionais",
                   V::SuperavitDecretos),
        linhaFinal("11", "89", "89", "RESERVA ORÇAMENTÁRIA DO RPPS", V::ReservaRPPS),
    };
    return e;
}

// Takes the 2021 revenue and expense rows unchanged and replaces the flags and the tail of the
// closing rows. Whatever is not set here is inherited.
EdicaoAnexoVI montarAnexoVI2019()
{
    using V = ValorFinalAnexoVI;
    EdicaoAnexoVI e = montarAnexoVI2021();
    e.edicao = EdicaoRREO::E2019;
    // Payments and liquidations of restos count only when the MMAA of the restos row itself is up
    // to the competência.
    e.restosAteCompetencia = true;
    // The debt register is summed without a date bound, which is what allows fimDoPeriodo to be
    // off: only the dated reading needs the last day of the bimester.
    e.divida = DividaAnexoVI::RegistroTodo;
    e.fimDoPeriodo = false;
    // Cuts by position, so a row inserted near the top of the 2021 closing table would push one of
    // these four out.
    e.finais.resize(4); // IX, XXXIV, XXXV, XXXVI
    // The RRPS adjustment has no row here, so each later numeral and sit is one lower than in
    // 2021. The formulas name the new numerals: XXXVII is now the other adjustments, and the
    // primary result reads XXXVIII.
    const std::vector<LinhaFinalAnexoVI> resto{
        linhaFinal("09", "XXXVII", "82", "OUTROS AJUSTES (XXXVII)"),
        linhaFinal(
            "09", "XXXVIII", "83",
            "RESULTADO NOMINAL AJUSTADO - Abaixo da Linha (XXXVIII) = (XXXII - XXXIII - IX + XXXIV + XXXV - XXXVI + "
            "XXXVII)",
            V::Formula,
            termosAnexoVI(
                {{1, "XXXII"}, {-1, "XXXIII"}, {-1, "IX"}, {1, "XXXIV"}, {1, "XXXV"}, {-1, "XXXVI"}, {1, "XXXVII"}})),
        linhaFinal("10", "XXXIX", "84", "RESULTADO PRIMÁRIO - Abaixo da Linha (XXXIX) = XXXVIII - (XXV - XXVI))",
                   V::Formula, termosAnexoVI({{1, "XXXVIII"}, {-1, "XXV"}, {1, "XXVI"}})),
        linhaFinal("11", "85", "85", "SALDO DE EXERCÍCIOS ANTERIORES", V::SomaDasDuasSeguintes),
        linhaFinal("11", "86", "86", "   Recursos Arrecadados em Exercícios Anteriores - RPPS"),
        linhaFinal("11", "87", "87",
                   "   Superávit Financeiro Utilizado para Abertura e Reabertura de Créditos Adicionais",
                   V::SuperavitDecretos),
        linhaFinal("11", "88", "88", "RESERVA ORÇAMENTÁRIA DO RPPS", V::ReservaRPPS),
    };
    e.finais.insert(e.finais.end(), resto.begin(), resto.end());
    return e;
}

// Finds a revenue row to be altered in place. The reference points into e.receitas and lasts until
// that vector grows or shrinks. A missing row throws, so a reference renamed in the 2021 table
// shows up on the first call of edicaoAnexoVI, whichever edition was asked for, and not as a row
// left with the wrong codes.
LinhaReceitaAnexoVI& porReferenciaVI(EdicaoAnexoVI& e, const char* ref)
{
    for (LinhaReceitaAnexoVI& l : e.receitas)
        if (l.referencia1 == QLatin1String(ref))
            return l;
    throw std::logic_error(ref);
}

// Works on a copy of 2019, so the limit by competência and the absent period end are already in
// force. Rows are looked up by their 2021 references, hence each lookup must come before the row
// is renamed.
EdicaoAnexoVI montarAnexoVI2018()
{
    using V = ValorFinalAnexoVI;
    EdicaoAnexoVI e = montarAnexoVI2019();
    e.edicao = EdicaoRREO::E2018;
    // Without interest the assembly skips its queries and shows XXV and XXVI as zero, so XXVII
    // equals XXIV.
    e.juros = false;
    // Both debt columns come from the report's parameters and the register is not read.
    e.divida = DividaAnexoVI::Digitada;
    e.semPoderesPrevidencia = true;
    e.legendaXXV = textoUtf8("JUROS E ENCARGOS ATIVOS (XXV)");
    e.legendaXXVI = textoUtf8("JUROS E ENCARGOS PASSIVOS (XXVI)");
    // Eight digits in place of seven narrow the detail rows. Code 17180122 matches 1718012 and so
    // counts as FPM in 2021, but not here; it still begins with 17 and therefore passes to the
    // remainder row 17X.
    porReferenciaVI(e, "17180121").prefixos = lista({"17180121", "17180131", "17180141"});
    porReferenciaVI(e, "17280111").prefixos = lista({"17280111"});
    porReferenciaVI(e, "17280121").prefixos = lista({"17280121"});
    porReferenciaVI(e, "17180151").prefixos = lista({"17180151"});
    porReferenciaVI(e, "17180611").prefixos = lista({"17180611"});
    LinhaReceitaAnexoVI& lc61 = porReferenciaVI(e, "17280131");
    // The new name and the empty prefixes go together: the row remains in the table, shows zero,
    // and can no longer be reached as 17280131.
    lc61.referencia1 = QStringLiteral("LC61");
    lc61.prefixos = {};
    porReferenciaVI(e, "175801").prefixos = lista({"175801"});
    porReferenciaVI(e, "VIII").prefixos = lista({"221", "821"});
    porReferenciaVI(e, "IX").prefixos = lista({"222", "822"});
    // X and the row after it exchange their codes. X is subtracted in XI, so this changes the
    // primary result: with 100 under 291, 40 under 292 and no other capital revenue, XI is 100 in
    // 2021 and 40 here.
    porReferenciaVI(e, "X").prefixos = lista({"291", "299"});
    LinhaReceitaAnexoVI& primarias = porReferenciaVI(e, "291");
    primarias.referencia1 = QStringLiteral("292");
    primarias.prefixos = lista({"292", "293", "294"});
    porReferenciaVI(e, "24C").desc1 = QStringLiteral("   Convênios");
    porReferenciaVI(e, "24X").desc1 = QStringLiteral("   Outras Transferências de Capital");
    // The zero line of LC 61/1989 is not taken from the remainder.
    TermosAnexoVI& outras = porReferenciaVI(e, "17X").termos;
    // The term also has to go because no row bears the reference 17280131 any more. Receipts under
    // 1728013 thus stay inside 17X.
    outras.erase(std::remove_if(outras.begin(), outras.end(), [](const auto& t) { return t.second == u"17280131"; }),
                 outras.end());
    // Counted on the 2019 list, whose first two rows are still those of 2021.
    e.finais.resize(2); // IX, XXXIV
    // Only one adjustment row remains after XXXIV, and the result no longer subtracts the
    // precatórios, so no query is made for them in this edition.
    const std::vector<LinhaFinalAnexoVI> resto{
        linhaFinal("09", "XXXV", "80", "OUTROS AJUSTES (XXXV)"),
        linhaFinal("09", "XXXVI", "81",
                   "RESULTADO NOMINAL AJUSTADO - Abaixo da Linha (XXXVI) = (XXXII - XXXIII - IX + XXXIV + XXXV)",
                   V::Formula, termosAnexoVI({{1, "XXXII"}, {-1, "XXXIII"}, {-1, "IX"}, {1, "XXXIV"}, {1, "XXXV"}})),
        linhaFinal("10", "XXXVII", "82", "RESULTADO PRIMÁRIO - Abaixo da Linha (XXXVII) = XXXVI - (XXV - XXVI))",
                   V::Formula, termosAnexoVI({{1, "XXXVI"}, {-1, "XXV"}, {1, "XXVI"}})),
        linhaFinal("11", "83", "83", "SALDO DE EXERCÍCIOS ANTERIORES", V::SomaDasDuasSeguintes),
        linhaFinal("11", "84", "84", "   Recursos Arrecadados em Exercícios Anteriores - RPPS"),
        linhaFinal("11", "85", "85",
                   "   Superávit Financeiro Utilizado para Abertura e Reabertura de Créditos Adicionais",
                   V::SuperavitDecretos),
        linhaFinal("11", "86", "86", "RESERVA ORÇAMENTÁRIA DO RPPS", V::ReservaRPPS),
    };
    e.finais.insert(e.finais.end(), resto.begin(), resto.end());
    return e;
}

} // namespace

// Keeps the order given. The number is used only as a sign by those who apply the terms: anything
// above zero adds the row once, anything else subtracts it once, so a 2 would not double it.
TermosAnexoVI termosAnexoVI(std::initializer_list<std::pair<int, const char*>> termos)
{
    TermosAnexoVI r;
    for (const auto& [sinal, ref] : termos)
        r.emplace_back(sinal, QString::fromUtf8(ref));
    return r;
}

// The tables are built together on the first call and live until the program ends, so callers may
// keep the reference. An exception while building leaves them unbuilt and the next call tries
// again.
const EdicaoAnexoVI& edicaoAnexoVI(EdicaoRREO e)
{
    static const EdicaoAnexoVI e2018 = montarAnexoVI2018(), e2019 = montarAnexoVI2019(), e2021 = montarAnexoVI2021();
    // Needs a table of its own only because the edition is recorded inside it.
    static const EdicaoAnexoVI e2020 = [] {
        EdicaoAnexoVI x = montarAnexoVI2021();
        x.edicao = EdicaoRREO::E2020;
        return x;
    }();
    // The arguments run from the oldest edition to the newest; all four have the same type, so a
    // swapped pair would compile.
    return porEdicao(e, e2018, e2019, e2020, e2021);
}

} // namespace tavrin
