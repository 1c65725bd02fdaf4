// The education annex of 2021 (the FUNDEB of Lei 14.113/2020): 108 rows in
// sixteen groups, one table of the education builder. Its columns are the
// 2021 ones (AnexoVIII_MDE.h); only the FUNDEB expense by area (lines 10
// to 12) keeps to commitments of TPMETA above '1', every expense line
// leaves out the application modality 71.
#include "fiscal/anexos/AnexoVIII_MDE.h"

namespace tavrin {

namespace {

using O = OrigemMDE;
using K = CalculoMDE;

// Forecast (kind 1, or the FUNDEB deduction with kind 3) and revenue of
// the prefix, for the whole entity.
TermoMDE rec2021(const char* prefixo, int especie = 1, int parte = 0)
{
    // The braces fill the term in order: origin, text, number, fontes, sign. The sign is 1, so the
    // amount is added; the fontes list stays empty, since this origin works on the whole entity.
    TermoMDE t{O::Receita, QString::fromLatin1(prefixo), especie, {}, 1};
    t.parte = parte;
    return t;
}
// The managing unit's forecast and the revenue of the prefix in the fontes.
TermoMDE fonte(const char* prefixo, QStringList fontes, int parte = 0)
{
    TermoMDE t{O::ReceitaFonte, QString::fromLatin1(prefixo), 1, std::move(fontes), 1};
    t.parte = parte;
    return t;
}
// Investment yields of the fontes, net of deductions.
TermoMDE rendimentos(QStringList fontes)
{
    return {O::Aplicacao, QStringLiteral("1321001"), 1, std::move(fontes), 1};
}
// One typed amount, named by its parameter column. The name is plain text here, so a misspelt
// column is not caught when this compiles.
TermoMDE par2021(const char* coluna)
{
    return {O::Parametro, QString::fromLatin1(coluna), 1, {}, 1};
}
TermoMDE cel2021(const char* ref, int coluna, int sinal = 1, int colunaFimAno = 0)
{
    TermoMDE t{O::Celula, QString::fromLatin1(ref), coluna, {}, sinal};
    t.colunaFimAno = colunaFimAno;
    return t;
}
// For the origins without a builder of their own. What the number means depends on the origin: for
// O::Restos it is a column, for O::PagoFontes it tells two kinds of payment apart.
TermoMDE termo2021(O origem, const char* texto, int numero, QStringList fontes = {})
{
    return {origem, QString::fromLatin1(texto), numero, std::move(fontes), 1};
}

// Compares codes as text, so "4450" matches each longer code that begins with it. An empty list
// matches nothing.
bool comeca(const QString& ndesp, std::initializer_list<const char*> prefixos)
{
    for (const char* p : prefixos)
        if (ndesp.startsWith(QLatin1String(p)))
            return true;
    return false;
}
bool pessoal(const QString& ndesp)
{
    return ndesp.startsWith(u"31");
}
bool capital(const QString& ndesp)
{
    return ndesp.startsWith(u'4');
}

// Função 12 but the modality 71; an empty subfunção list takes them all.
FiltroDespesaMDE filtro2021(QStringList subfuncoes, QStringList fontes = {},
                            std::function<bool(const QString&)> natureza = {})
{
    FiltroDespesaMDE f;
    // The list is moved into the filter first, and the next statement must test f.subfuncoes and
    // not the parameter, which has been moved from.
    f.subfuncoes = std::move(subfuncoes);
    // With no subfunção given, the list becomes an exception list that excepts nothing, which lets
    // them all through. filtro2021({"365"}) keeps only 365, while filtro2021({}) keeps every
    // subfunção. Without the flag, an empty list would be a list of accepted subfunções with
    // nothing in it.
    f.excetoSubfuncoes = f.subfuncoes.isEmpty();
    f.fontes = std::move(fontes);
    // An empty function means no condition on the nature.
    f.natureza = std::move(natureza);
    // Set here once so that no expense line of the table can forget it. The restos a pagar lines
    // of group 0012 fill their filter directly and do not pass through here.
    f.semModalidade71 = true;
    return f;
}

// Appends lines to the edition in the order of the calls, with one method per shape of line. It
// holds only a reference, so the edition must outlive it, and there is no separate step to commit
// the lines: each call changes the edition at once.
class Tabela2021 {
public:
    explicit Tabela2021(EdicaoAnexoVIII& e) : e_(e) {}

    // Base of the other methods: fills the fields common to all lines and hands back the new line
    // for the rest. Callers finish with the reference before they append another line; keep to
    // that, because a container that grows may move its elements.
    LinhaEdicaoAnexoVIII& linha(const char* tipo, const char* ref, const char* sit, const char* desc, K calculo)
    {
        LinhaEdicaoAnexoVIII& l = e_.linhas.emplace_back();
        l.tipo = QString::fromLatin1(tipo);
        l.referencia1 = QString::fromLatin1(ref);
        l.sit = QString::fromLatin1(sit);
        // Only the caption is read as UTF-8, because it holds accents and dashes. Latin-1 would
        // turn each of those into several wrong characters; the other texts are plain codes.
        l.desc1 = QString::fromUtf8(desc);
        l.calculo = calculo;
        return l;
    }
    void receita(const char* tipo, const char* ref, const char* sit, const char* desc, std::vector<TermoMDE> termos)
    {
        linha(tipo, ref, sit, desc, K::Receita).termos = std::move(termos);
    }
    void somaReceitas(const char* tipo, const char* ref, const char* sit, const char* desc,
                      std::vector<TermoMDE> parcelas)
    {
        linha(tipo, ref, sit, desc, K::SomaReceitas).termos = std::move(parcelas);
    }
    // The calculation decides which columns the same kind of filter fills; group 0005 passes
    // K::DespesaExecutada in place of the default.
    void despesa(const char* tipo, const char* ref, const char* sit, const char* desc, FiltroDespesaMDE f,
                 K calculo = K::Despesa)
    {
        linha(tipo, ref, sit, desc, calculo).filtro = std::move(f);
    }
    // Adds whole lines by reference. The list carries no signs, so a difference needs cells
    // instead. Name only the top lines of each block, since a sub-line listed beside its parent
    // would count twice.
    void soma(const char* tipo, const char* ref, const char* sit, const char* desc, QStringList linhas)
    {
        linha(tipo, ref, sit, desc, K::SomaDespesas).linhas = std::move(linhas);
    }
    // One amount in VALOR06.
    void valor(const char* tipo, const char* ref, const char* desc, std::vector<TermoMDE> termos)
    {
        // The array counts from 0 while cel2021 counts from 1: what is stored in colunas[5] is
        // read back as column 6.
        linha(tipo, ref, "", desc, K::Colunas).colunas[5] = std::move(termos);
    }
    // The FUNDEB (VALOR03) and salário-educação (VALOR06) amounts of a cash line.
    void caixa(const char* ref, const char* desc, std::vector<TermoMDE> fundeb, std::vector<TermoMDE> salario)
    {
        LinhaEdicaoAnexoVIII& l = linha("0016", ref, "", desc, K::Colunas);
        l.colunas[2] = std::move(fundeb);
        l.colunas[5] = std::move(salario);
    }

private:
    EdicaoAnexoVIII& e_;
};

// The restos a pagar columns of the fontes.
std::vector<TermoMDE> restos(int coluna, std::initializer_list<const char*> fontes)
{
    // The text stays empty, as the amount is chosen by column and fontes alone.
    return {termo2021(O::Restos, "", coluna, listaCodigos(fontes))};
}

} // namespace

// Builds the description of the annex only: no amount is computed here and no database is touched.
// The lines refer to each other by reference text, so renaming a reference means changing every
// cell and list that names it.
EdicaoAnexoVIII montarEdicaoAnexoVIII2021()
{
    EdicaoAnexoVIII e;
    e.edicao = EdicaoRREO::E2021;
    e.colunas2021 = true;
    Tabela2021 t(e);

    // Tax revenue and constitutional transfers; the FUNDEB deduction as recorded.
    auto recs = [](std::initializer_list<const char*> prefixos, int especie = 1) {
        // One term for each prefix, all of the same kind. Prefixes in one call must not contain
        // one another, or the codes under both would be added twice.
        std::vector<TermoMDE> v;
        for (const char* p : prefixos)
            v.push_back(rec2021(p, especie));
        return v;
    };
    t.receita("0001", "1", "1", "1 - RECEITAS DE IMPOSTOS", recs({"1118011", "1118014", "1118023", "1113"}));
    t.receita("0001", "1.1", "2",
              "   1.1 - Receita Resultante do Imp. sobre a Prop. Predial e Territorial Urbana - IPTU",
              recs({"1118011"}));
    t.receita("0001", "1.2", "5", "   1.2 - Receita Resultante do Imposto sobre Transmissão Inter Vivos – ITBI",
              recs({"1118014"}));
    t.receita("0001", "1.3", "8", "   1.3 - Receita Resultante do Imposto sobre Serviços de Qualquer Natureza – ISS",
              recs({"1118023"}));
    t.receita("0001", "1.4", "11", "   1.4 - Receita Resultante do Imposto de Renda Retido na Fonte – IRRF",
              recs({"1113"}));
    t.receita("0001", "2", "12", "2 - RECEITA DE TRANSFERÊNCIAS CONSTITUCIONAIS E LEGAIS",
              recs({"17180121", "17180131", "17180141", "17280111", "17280131", "17180151", "17280121", "1115011"}));
    t.receita("0001", "2.1", "13", "   2.1 - Cota-Parte FPM", recs({"17180121", "17180131", "17180141"}));
    t.receita("0001", "2.1.1", "14", "      2.1.1 - Parcela referente à CF, art. 159, I, alínea b", recs({"17180121"}));
    t.receita("0001", "2.1.2", "15", "      2.1.2 - Parcela referente à CF, art. 159, I, alíneas d e e",
              recs({"17180131", "17180141"}));
    t.receita("0001", "2.2", "17", "   2.2 - Cota-Parte ICMS", recs({"17280111"}));
    t.receita("0001", "2.3", "19", "   2.3 - Cota-Parte IPI-Exportação", recs({"17280131"}));
    t.receita("0001", "2.4", "20", "   2.4 - Cota-Parte ITR", recs({"17180151"}));
    t.receita("0001", "2.5", "21", "   2.5 - Cota-Parte IPVA", recs({"17280121"}));
    t.receita("0001", "2.6", "22", "   2.6 - Cota-Parte IOF-Ouro", recs({"1115011"}));
    t.linha("0001", "2.7", "22",
            "   2.7 - Compensações Financeiras Provenientes de Impostos e Transferências Constitucionais", K::Zeros);
    t.somaReceitas("0001", "3", "23", "3 - TOTAL DA RECEITA DE IMPOSTOS (1 + 2)", {cel2021("1", 0), cel2021("2", 0)});
    t.receita("0001", "4", "23", "4 - TOTAL DESTINADO AO FUNDEB - 20% DE ((2.1.1)+(2.2)+(2.3)+(2.4)+(2.5))",
              recs({"17180121", "17280111", "17280131", "17180151", "17280121"}, 3));
    // By the formula in the caption, 1000 in the first list and 400 in the second give 50 + 100 =
    // 150. The two rates are not set on the line; only the lists are.
    LinhaEdicaoAnexoVIII& minimo =
        t.linha("0001", "5", "23",
                "5 - VALOR MÍNIMO A SER APLICADO ALÉM DO VALOR DESTINADO AO FUNDEB - 5% DE "
                "((2.1.1)+(2.2)+(2.3)+(2.4)+(2.5))+ 25% DE ((1.1)+(1.2)+(1.3)+(1.4)+(2.1.2)+(2.6)+(2.7))",
                K::MinimoAlemFundeb);
    minimo.linhas = listaCodigos({"2.1.1", "2.2", "2.3", "2.4", "2.5"});
    minimo.linhas2 = listaCodigos({"1.1", "1.2", "1.3", "1.4", "2.1.2", "2.6", "2.7"});

    // FUNDEB receipts: line 6 takes the entity's forecast of the principal
    // and the yields of fontes 151 and 152 only; its sub-lines the managing
    // unit's forecast by fonte.
    const QStringList s112 = listaCodigos({"112", "113"}), s114 = listaCodigos({"114", "115"}),
                      s118 = listaCodigos({"118", "119"});
    // The principal appears twice but is not doubled: the rec2021 terms bring only the forecast
    // and the fonte terms only the revenue.
    t.receita("0002", "6", "45", "6 - RECEITAS RECEBIDAS DO FUNDEB",
              {rec2021("1758011", 1, 1), rec2021("171809", 1, 1), rendimentos(listaCodigos({"151", "152"})),
               fonte("1758011", s112, 2), fonte("171809", listaCodigos({"114", "115", "118", "119"}), 2)});
    t.receita("0002", "6.1", "46", "   6.1 - FUNDEB - Impostos e Transferências de Impostos",
              {fonte("1758011", s112), rendimentos(listaCodigos({"151"}))});
    t.receita("0002", "6.1.1", "46", "      6.1.1- Principal", {fonte("1758011", s112)});
    t.receita("0002", "6.1.2", "46", "      6.1.2- Rendimentos de Aplicação Financeira",
              {rendimentos(listaCodigos({"151"}))});
    t.receita("0002", "6.2", "46", "   6.2- FUNDEB - Complementação da União - VAAF",
              {fonte("171809", s114), rendimentos(listaCodigos({"152"}))});
    t.receita("0002", "6.2.1", "46", "      6.2.1- Principal", {fonte("171809", s114)});
    t.receita("0002", "6.2.2", "46", "      6.2.2- Rendimentos de Aplicação Financeira",
              {rendimentos(listaCodigos({"152"}))});
    t.receita("0002", "6.3", "46", "   6.3- FUNDEB - Complementação da União - VAAT",
              {fonte("171809", s118), rendimentos(s118)});
    t.receita("0002", "6.3.1", "46", "      6.3.1- Principal", {fonte("171809", s118)});
    t.receita("0002", "6.3.2", "46", "      6.3.2- Rendimentos de Aplicação Financeira", {rendimentos(s118)});
    t.somaReceitas("0002", "7", "49", "7 - RESULTADO LÍQUIDO DAS TRANSFERÊNCIAS DO FUNDEB (6.1.1 – 4)¹",
                   {cel2021("6.1.1", 0), cel2021("4", 0, -1)});

    // The FUNDEB surplus of earlier years, as typed.
    t.valor("0003", "8", "8 - TOTAL DOS RECURSOS DE SUPERÁVIT",
            {par2021("VL_SUPER_FUNDEB_EXERC_ANT"), par2021("VL_SUPER_FUNDEB_OUTROS_EXERC")});
    t.valor("0003", "8.1", "   8.1- SUPERÁVIT DO EXERCÍCIO IMEDIATAMENTE ANTERIOR",
            {par2021("VL_SUPER_FUNDEB_EXERC_ANT")});
    t.valor("0003", "8.2", "   8.2- SUPERÁVIT RESIDUAL DE OUTROS EXERCÍCIOS",
            {par2021("VL_SUPER_FUNDEB_OUTROS_EXERC")});
    t.valor("0003", "9", "9 - TOTAL DOS RECURSOS DO FUNDEB DISPONÍVEIS PARA UTILIZAÇÃO (6+8)",
            {cel2021("6", 6), cel2021("8", 6)});

    // FUNDEB expense by area. Line 10 has no personnel condition, its
    // sub-lines have; the creche lines stay 0, pré-escola repeats the
    // educação infantil.
    const QStringList basica = listaCodigos({"365", "361", "366", "367"}),
                      fundamental = listaCodigos({"361", "366", "367"});
    const QStringList infantil = listaCodigos({"365"});
    const QStringList profissionais = listaCodigos({"112", "114", "118"}), outras = listaCodigos({"113", "115", "119"});
    // When soPessoal is false a null function pointer is passed, which makes an empty
    // std::function and so no condition on the nature. The TPMETA condition is set here and on no
    // other lines of this table.
    auto porArea = [](QStringList subfuncoes, QStringList fontes, bool soPessoal) {
        FiltroDespesaMDE f = filtro2021(std::move(subfuncoes), std::move(fontes), soPessoal ? pessoal : nullptr);
        f.soMetaAcimaDe1 = true;
        return f;
    };
    t.despesa("0004", "10", "50", "10- PROFISSIONAIS DA EDUCAÇÃO BÁSICA", porArea(basica, profissionais, false));
    t.despesa("0004", "10.1", "51", "   10.1 - Educação Infantil", porArea(infantil, profissionais, true));
    t.linha("0004", "10.1.1", "51", "      10.1.1- Creche", K::Zeros);
    t.despesa("0004", "10.1.2", "51", "      10.1.2- Pré-escola", porArea(infantil, profissionais, true));
    t.despesa("0004", "10.2", "52", "   10.2 - Ensino Fundamental",
              porArea(fundamental, listaCodigos({"112", "114"}), true));
    t.despesa("0004", "11", "53", "11 - OUTRAS DESPESAS", porArea(basica, outras, false));
    t.despesa("0004", "11.1", "54", "   11.1 - Educação Infantil", porArea(infantil, outras, false));
    t.linha("0004", "11.1.1", "54", "       11.1.1- Creche", K::Zeros);
    t.despesa("0004", "11.1.2", "54", "      11.1.2- Pré-escola", porArea(infantil, outras, false));
    t.despesa("0004", "11.2", "55", "   11.2 - Ensino Fundamental", porArea(fundamental, outras, false));
    t.soma("0004", "12", "56", "12 - TOTAL DAS DESPESAS COM RECURSOS DO FUNDEB (10 + 11)", listaCodigos({"10", "11"}));

    // FUNDEB expense of the year by resource: committed, liquidated, paid, restos.
    const K executada = K::DespesaExecutada;
    t.despesa("0005", "13", "", "13- Total das Despesas do FUNDEB com Profissionais da Educação Básica",
              filtro2021({}, profissionais, pessoal), executada);
    t.despesa("0005", "14", "", "14- Total das Despesas custeadas com FUNDEB - Impostos e Transferências de Impostos",
              filtro2021({}, listaCodigos({"112", "113", "151"})), executada);
    t.despesa("0005", "15", "", "15 - Total das Despesas custeadas com FUNDEB - Complementação da União - VAAF",
              filtro2021({}, listaCodigos({"114", "115", "152"})), executada);
    t.despesa("0005", "16", "", "16 - Total das Despesas custeadas com FUNDEB - Complementação da União - VAAT",
              filtro2021({}, s118), executada);
    t.despesa("0005", "17", "",
              "17 - Total das Despesas custeadas com FUNDEB - Complementação da União - VAAT Aplicadas na Educação "
              "Infantil",
              filtro2021(infantil, s118), executada);
    t.despesa("0005", "18", "",
              "18 - Total das Despesas custeadas com FUNDEB - Complementação da União - VAAT Aplicadas em Despesa de "
              "Capital",
              filtro2021({}, s118, capital), executada);

    // The indicators of art. 212-A: required, applied ("d ou e"), after deductions, percentage.
    auto indicador = [&](const char* ref, const char* desc, const char* base, const char* despesa, int taxa,
                         EntregaMDE entrega) {
        LinhaEdicaoAnexoVIII& l = t.linha("0006", ref, "", desc, K::Indicador);
        // The order matters: first the line the percentage is taken of, then the line of the
        // expense applied.
        l.linhas = QStringList{QString::fromLatin1(base), QString::fromLatin1(despesa)};
        l.taxa = taxa;
        l.entrega = entrega;
    };
    indicador("19", "19 - Mínimo de 70% do FUNDEB na Remuneração dos Profissionais da Educação Básica", "6", "13", 70,
              EntregaMDE::Indicador2021_1);
    indicador("20", "20 - Percentual de 50% da Complementação da União ao FUNDEB (VAAT) na Educação Infantil", "6.3",
              "17", 50, EntregaMDE::Indicador2021_2);
    indicador("21", "21 - Mínimo de 15% da Complementação da União ao FUNDEB - VAAT em Despesas de Capital", "6.3",
              "18", 15, EntregaMDE::Indicador2021_3);
    LinhaEdicaoAnexoVIII& naoAplicado =
        t.linha("0007", "22", "", "22 - Total da Receita Recebida e não Aplicada no Exercício", K::NaoAplicado);
    naoAplicado.linhas = listaCodigos({"6", "14", "15", "16"});
    naoAplicado.taxa = 10;

    // The previous year's surplus, as typed: (t) at most (q) on lines 23 and 23.1.
    auto superavit = [&](const char* ref, const char* desc, std::array<std::vector<TermoMDE>, 5> colunas,
                         bool limitaT) {
        LinhaEdicaoAnexoVIII& l = t.linha("0008", ref, "", desc, K::Superavit);
        for (std::size_t k = 0; k < 5; ++k)
            l.colunas[k] = std::move(colunas[k]);
        // With (q) at 100 and a typed (t) of 130, a limited line keeps 100.
        l.limitaT = limitaT;
    };
    superavit("23", "23 - Total das Despesas custeadas com Superávit do FUNDEB",
              {{{par2021("VL_SUP_PERMIT_EA_FUNDEB"), par2021("VL_SUP_PERMIT_EA_COMPL")},
                {par2021("VL_NAO_APLIC_EA_FUNDEB"), par2021("VL_NAO_APLIC_EA_COMPL")},
                {par2021("VL_SUP_APLIC_ATE_QUAD_FUNDEB"), par2021("VL_SUP_APLIC_ATE_QUAD_COMP")},
                {par2021("VL_SUP_AP_ATE_QD_LT_FUNDEB")},
                {par2021("VL_SUP_AP_APOS_QD_FUNDEB"), par2021("VL_SUP_AP_APOS_QD_COMPL")}}},
              true);
    superavit("23.1", "   23.1 - Total das Despesas custeadas com FUNDEB - Impostos e Transferências de Impostos",
              {{{par2021("VL_SUP_PERMIT_EA_FUNDEB")},
                {par2021("VL_NAO_APLIC_EA_FUNDEB")},
                {par2021("VL_SUP_APLIC_ATE_QUAD_FUNDEB")},
                {par2021("VL_SUP_AP_ATE_QD_LT_FUNDEB")},
                {par2021("VL_SUP_AP_APOS_QD_FUNDEB")}}},
              true);
    // The empty fourth column holds the place of (t); without it the last parameter would slide
    // into that position. With no (t) there is nothing to limit, hence the false.
    superavit("23.2", "   23.2- Total das Despesas custeadas com FUNDEB - Complementação da União (VAAF + VAAT)",
              {{{par2021("VL_SUP_PERMIT_EA_COMPL")},
                {par2021("VL_NAO_APLIC_EA_COMPL")},
                {par2021("VL_SUP_APLIC_ATE_QUAD_COMP")},
                {},
                {par2021("VL_SUP_AP_APOS_QD_COMPL")}}},
              false);

    // MDE typical actions paid from tax revenue (fontes 111 and 150).
    const QStringList impostos = listaCodigos({"111", "150"});
    t.despesa("0009", "24", "70", "24 - EDUCAÇÃO INFANTIL", filtro2021(infantil, impostos));
    t.linha("0009", "24.1", "71", "   24.1 - Creche", K::Zeros);
    t.despesa("0009", "24.2", "74", "   24.2 - Pré-escola", filtro2021(infantil, impostos));
    // Takes subfunção 122 as well, which the list used for the FUNDEB lines does not have, so the
    // two lists cannot be shared.
    t.despesa("0009", "25", "77", "25 - ENSINO FUNDAMENTAL",
              filtro2021(listaCodigos({"122", "361", "366", "367"}), impostos));
    t.soma("0009", "26", "77", "26 - TOTAL DAS DESPESAS COM AÇÕES TÍPICAS DE MDE (24 + 25)",
           listaCodigos({"24", "25"}));

    // The expense for the minimum: "d ou e" of lines 14 and 26, line 23.1's
    // (t), less the deductions; line 28 with its sign.
    const std::initializer_list<const char*> cancelados = {"111", "112", "113", "150", "151"};
    t.valor("0010", "27",
            "27 - TOTAL DAS DESPESAS DE MDE CUSTEADAS COM RECURSOS DE IMPOSTOS (FUNDEB E RECEITA DE IMPOSTOS) = "
            "(L14(d ou e) + L26(d ou e) + L23.1(t))",
            {cel2021("14", 2, 1, 1), cel2021("26", 3, 1, 2), cel2021("23.1", 4)});
    t.valor("0010", "28", "28 - (-) RESULTADO LÍQUIDO DAS TRANSFERÊNCIAS DO FUNDEB = (L7)", {cel2021("7", 6)});
    t.valor("0010", "29",
            "29 - (-) RESTOS A PAGAR NÃO PROCESSADOS INSCRITOS NO EXERCÍCIO SEM DISPONIBILIDADE FINANCEIRA DE "
            "RECURSOS DO FUNDEB IMPOSTOS4 = (L14h)",
            {cel2021("14", 6)});
    t.valor("0010", "30",
            "30 - (-) RESTOS A PAGAR NÃO PROCESSADOS INSCRITOS NO EXERCÍCIO SEM DISPONIBILIDADE FINANCEIRA DE "
            "RECURSOS DE IMPOSTOS 4 e 7",
            {par2021("VL_RP_EDUCACAO")});
    t.valor("0010", "31",
            "31 - (-) CANCELAMENTO, NO EXERCÍCIO, DE RESTOS A PAGAR INSCRITOS COM DISPONIBILIDADE FINANCEIRA DE "
            "RECURSOS DE IMPOSTOS VINCULADOS AO ENSINO = (L34.1(ac) + L34.2(ac))",
            restos(4, cancelados));
    t.valor("0010", "32", "32 - TOTAL DAS DESPESAS PARA FINS DE LIMITE (27 – (28 + 29 + 30 + 31))",
            {cel2021("27", 6), cel2021("28", 6, -1), cel2021("29", 6, -1), cel2021("30", 6, -1), cel2021("31", 6, -1)});
    LinhaEdicaoAnexoVIII& aplicacao =
        t.linha("0011", "33", "", "33 - APLICAÇÃO EM MDE SOBRE A RECEITA RESULTANTE DE IMPOSTOS", K::AplicacaoMinima);
    aplicacao.linhas = listaCodigos({"3"});
    aplicacao.taxa = 25;
    aplicacao.termos = {cel2021("32", 6)};
    aplicacao.entrega = EntregaMDE::AplicacaoMDE2021;

    // Restos a pagar of earlier years by the resources they were committed in.
    auto restosMDE = [&](const char* ref, const char* desc, std::initializer_list<const char*> fontes) {
        // Only the fontes are filled; the rest of the filter keeps its defaults, because these
        // lines select by resource alone.
        LinhaEdicaoAnexoVIII& l = t.linha("0012", ref, "", desc, K::RestosPagar);
        l.filtro.fontes = listaCodigos(fontes);
    };
    restosMDE("34", "34 - RESTOS A PAGAR DE DESPESAS COM MDE",
              {"111", "112", "113", "114", "115", "118", "119", "150", "151", "152"});
    restosMDE("34.1", "   34.1 - Executadas com Recursos de Impostos e Transferências de Impostos", {"111", "150"});
    restosMDE("34.2", "   34.2 - Executadas com Recursos do FUNDEB - Impostos", {"112", "113", "151"});
    restosMDE("34.3", "   34.3 - Executadas com Recursos do FUNDEB - Complementação da União (VAAT + VAAF)",
              {"114", "115", "118", "119", "152"});

    // Additional revenue: the managing unit's forecast and the revenue of
    // the resources, with their yields but on line 39.
    struct Adicional {
        const char* ref;
        const char* sit;
        const char* desc;
        QStringList fontes;
        // Each prefix becomes a term of its own, restricted to the fontes of the line.
        std::vector<const char*> prefixos;
        bool rendimentos = true;
    };
    const QStringList fnde = listaCodigos({"120", "121", "122", "123", "124"});
    t.receita("0013", "35", "25",
              "35 - RECEITA DE TRANSFERÊNCIAS DO FNDE (INCLUINDO RENDIMENTOS DE APLICAÇÃO FINANCEIRA)",
              {fonte("171805", fnde), fonte("241805", listaCodigos({"124"})), rendimentos(fnde)});
    const Adicional adicionais[] = {
        {"35.1", "26", "   35.1 - Salário-Educação", listaCodigos({"120"}), {"1718051"}},
        {"35.2", "27", "   35.2 - PDDE", listaCodigos({"121"}), {"1718052"}},
        {"35.3", "28", "   35.3 - PNAE", listaCodigos({"122"}), {"1718053"}},
        {"35.4", "29", "   35.4 - PNATE", listaCodigos({"123"}), {"1718054"}},
        {"35.5",
         "30",
         "   35.5 - Outras Transferências do FNDE",
         listaCodigos({"124"}),
         {"1718055", "1718056", "1718057", "1718058", "2418051", "2418052", "2418059"}},
        {"36",
         "32",
         "36 - RECEITA DE TRANSFERÊNCIAS DE CONVÊNIOS",
         listaCodigos({"125"}),
         {"1718102", "1718109", "1728102", "1728109", "2418102", "2418109", "2428102", "2428109"}},
        {"37",
         "",
         "37 - RECEITA DE ROYALTIES DESTINADOS À EDUCAÇÃO",
         listaCodigos({"140"}),
         {"1718023", "1718024", "1718025", "1728023"}},
        {"38", "", "38 - RECEITA DE OPERAÇÕES DE CRÉDITO VINCULADAS À EDUCAÇÃO", listaCodigos({"130"}), {"21"}},
        {"39", "", "39 - OUTRAS RECEITAS PARA FINANCIAMENTO DO ENSINO", listaCodigos({"190"}), {"1", "2"}, false},
    };
    for (const Adicional& a : adicionais) {
        std::vector<TermoMDE> termos;
        for (const char* p : a.prefixos)
            termos.push_back(fonte(p, a.fontes));
        // Line 35.5 counts "1718059" in the revenue, not in the forecast.
        if (QLatin1String(a.ref) == QLatin1String("35.5"))
            termos.push_back(fonte("1718059", a.fontes, 2));
        // The yields are selected by the fontes of the row, so two rows sharing a fonte would both
        // count them.
        if (a.rendimentos)
            termos.push_back(rendimentos(a.fontes));
        t.receita("0013", a.ref, a.sit, a.desc, std::move(termos));
    }
    t.somaReceitas("0013", "40", "37", "40 - TOTAL DAS RECEITAS ADICIONAIS P/FINANCIAMENTO DO ENSINO (35+36+37+38+39)",
                   {cel2021("35", 0), cel2021("36", 0), cel2021("37", 0), cel2021("38", 0), cel2021("39", 0)});

    // Education expense of the other resources, by stage.
    auto outrosRecursos = [](const char* subfuncao) {
        FiltroDespesaMDE f = filtro2021(
            QStringList{QString::fromLatin1(subfuncao)},
            listaCodigos({"111", "112", "113", "114", "115", "116", "117", "118", "119", "129", "150", "151", "152"}));
        f.excetoFontes = true;
        return f;
    };
    t.despesa("0014", "41", "", "41 - EDUCAÇÃO INFANTIL", outrosRecursos("365"));
    t.linha("0014", "41.1", "", "   41.1 - Creche", K::Zeros);
    t.despesa("0014", "41.2", "", "   41.2 - Pré-escola", outrosRecursos("365"));
    t.despesa("0014", "42", "", "42 - ENSINO FUNDAMENTAL", outrosRecursos("361"));
    t.despesa("0014", "43", "", "43 - ENSINO MÉDIO", outrosRecursos("362"));
    t.despesa("0014", "44", "", "44 - ENSINO SUPERIOR", outrosRecursos("364"));
    t.despesa("0014", "45", "", "45 - ENSINO PROFISSIONAL NÃO INTEGRADO AO ENSINO REGULAR", outrosRecursos("366"));
    t.soma("0014", "46", "",
           "46 - TOTAL DAS DESPESAS CUSTEADAS COM RECEITAS ADICIONAIS PARA FINANCIAMENTO DO ENSINO (41 + 42 + 43 + 44 "
           "+ 45)",
           listaCodigos({"41", "42", "43", "44", "45"}));

    // Every education expense by economic category: each line its own filter.
    t.despesa("0015", "47", "", "47 - TOTAL GERAL DAS DESPESAS COM EDUCAÇÃO (12 + 26 + 46)", filtro2021({}));
    t.despesa("0015", "47.1", "", "   47.1 - Despesas Correntes",
              filtro2021({}, {}, [](const QString& n) { return n.startsWith(u'3'); }));
    t.despesa("0015", "47.1.1", "", "      47.1.1 - Pessoal Ativo", filtro2021({}, {}, [](const QString& n) {
                  return comeca(n, {"319004", "319007", "319011", "319012", "319013", "319016", "319017", "319041",
                                    "319067", "319096", "319099", "319091", "319092", "319094"}) ||
                         (n.startsWith(u"3191") && n.mid(4, 2) != u"92");
              }));
    t.despesa("0015", "47.1.2", "", "      47.1.2 - Pessoal Inativo", filtro2021({}, {}, [](const QString& n) {
                  return comeca(n, {"319001", "319003", "319192"});
              }));
    t.despesa("0015", "47.1.3", "",
              "      47.1.3 - Transferências às instituições comunitárias, confessionais ou filantrópicas sem fins "
              "lucrativos",
              filtro2021({}, {}, [](const QString& n) { return n.startsWith(u"3350"); }));
    t.despesa("0015", "47.1.4", "", "      47.1.4 - Outras Despesas Correntes",
              filtro2021({}, {}, [](const QString& n) {
                  return n.startsWith(u'3') && !pessoal(n) && !n.startsWith(u"335043");
              }));
    t.despesa("0015", "47.2", "", "   47.2 - Despesas Capital", filtro2021({}, {}, capital));
    t.despesa("0015", "47.2.1", "",
              "      47.2.1 - Transferências às instituições comunitárias, confessionais ou filantrópicas sem fins "
              "lucrativos",
              filtro2021({}, {}, [](const QString& n) {
                  return comeca(n, {"4450", "4550"});
              }));
    t.despesa("0015", "47.2.2", "", "      47.2.2 - Outras Despesas de Capital",
              filtro2021({}, {}, [](const QString& n) {
                  return capital(n) && !comeca(n, {"445042", "455052"});
              }));

    // Cash of the FUNDEB and salário-educação resources and the reconciled balance.
    const QStringList fundeb = listaCodigos({"112", "113", "114", "115", "118", "119", "151", "152"});
    const QStringList salario = listaCodigos({"120"});
    // The mark {ANO_ANTERIOR} stays in the caption as it is; nothing in this function replaces it.
    t.caixa("48", "48 - DISPONIBILIDADE FINANCEIRA EM 31 DE DEZEMBRO DE {ANO_ANTERIOR}", {par2021("VL_SD_FIN_FUNDEB")},
            {par2021("VL_SD_FIN_SAL_EDU")});
    // The yields use parte 2, because a forecast is not cash and must not enter the balance.
    t.caixa("49", "49 - (+) INGRESSO DE RECURSOS ATÉ O BIMESTRE (orçamentário)",
            {termo2021(O::Ingresso, "17580111", 1), termo2021(O::Ingresso, "17180911", 1),
             fonte("1321001", listaCodigos({"151", "152"}), 2)},
            {termo2021(O::Ingresso, "17180511", 1), fonte("1321001", salario, 2)});
    t.caixa("50", "50 - (-) PAGAMENTOS EFETUADOS ATÉ O BIMESTRE (orçamentário e restos a pagar)",
            {termo2021(O::PagoFontes, "", 1, fundeb), termo2021(O::PagoFontes, "", 2, fundeb)},
            {termo2021(O::PagoFontes, "", 1, salario), termo2021(O::PagoFontes, "", 2, salario)});
    // An opening balance of 100, receipts of 500 and payments of 450 leave 150. The two columns
    // are worked out apart and never mix.
    t.caixa("51", "51 - (=) DISPONIBILIDADE FINANCEIRA ATÉ O BIMESTRE",
            {cel2021("48", 3), cel2021("49", 3), cel2021("50", 3, -1)},
            {cel2021("48", 6), cel2021("49", 6), cel2021("50", 6, -1)});
    // Typed withholdings plus an amount from the bank reconciliation, which is asked for with a
    // different number in each column.
    t.caixa("52", "52 - (+) AJUSTES POSITIVOS (RETENÇÕES E OUTROS VALORES EXTRAORÇAMENTÁRIOS)",
            {par2021("VL_REC_RETENCAO_FIN_FUNDEB"), termo2021(O::Conciliacao, "", 1)},
            {par2021("VL_REC_RETENCAO_FIN_SAL_EDUC"), termo2021(O::Conciliacao, "", 9)});
    t.caixa("53", "53 - (-) AJUSTES NEGATIVOS (OUTROS VALORES EXTRAORÇAMENTÁRIOS)",
            {par2021("VL_ARECUPERAR_FIN_FUNDEB")}, {par2021("VL_ARECUPERAR_FIN_SAL_EDUC")});
    t.caixa("54", "54 - (=) SALDO FINANCEIRO CONCILIADO (Saldo Bancário)",
            {cel2021("51", 3), cel2021("52", 3), cel2021("53", 3, -1)},
            {cel2021("51", 6), cel2021("52", 6), cel2021("53", 6, -1)});
    return e;
}

} // namespace tavrin
