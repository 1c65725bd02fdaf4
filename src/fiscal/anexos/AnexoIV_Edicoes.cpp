// The lines of Anexo IV in its four editions, as data.
#include "fiscal/anexos/AnexoIV_RPPS.h"

#include <functional>
#include <map>

namespace tavrin {

namespace {

using F = FormaLinhaIV;

// The contribution codes of one kind of contributor: 1218 + group + kind
// and kind + 3 of two groups, budget and intra-budget ("01", "02", 1 gives
// 1218011, 1218014, 1218021, 1218024 and the same with 7).
QStringList contribuicao(const char* g1, const char* g2, int tipo)
{
    // Eight codes come out: two categories by two groups by two kinds. `tipo` must be 1 to 3, so
    // that tipo + 3 stays a single digit; ("03", "04", 2) starts with 1218032, 1218035, 1218042
    // and 1218045.
    QStringList l;
    for (const char* categoria : {"1", "7"})
        for (const char* g : {g1, g2})
            for (int k : {tipo, tipo + 3})
                l << QLatin1String(categoria) + QLatin1String("218") + QLatin1String(g) + QString::number(k);
    return l;
}

// Builds a table in insertion order: SEQUENCIA runs from 1.
class TabelaAnexoIV {
public:
    // Rows go straight into the edition's own vector, which must outlive this object.
    explicit TabelaAnexoIV(std::vector<LinhaEdicaoIV>& linhas) : linhas_(linhas) {}

    // The number is the vector's size after insertion, so adding or moving a row breaks the fixed
    // SEQUENCIA numbers given to `entre`, to `termos` and to the edition's totals. The reference
    // returned holds only until the next row is added, as the vector may move its elements.
    LinhaEdicaoIV& linha(const char* tipo, const char* sit, const char* ref, const char* desc, F forma = F::Zero)
    {
        LinhaEdicaoIV& l = linhas_.emplace_back();
        l.sequencia = int(linhas_.size());
        l.tipo = QString::fromLatin1(tipo);
        l.sit = QString::fromLatin1(sit);
        l.referencia1 = QString::fromLatin1(ref);
        l.desc1 = QString::fromUtf8(desc);
        l.forma = forma;
        return l;
    }
    // Each pair in `termos` is the SEQUENCIA of another row and the sign with which it enters. A
    // row may have prefixes, terms or both.
    LinhaEdicaoIV& receita(const char* tipo, const char* sit, const char* ref, const char* desc, const QString& fonte,
                           QStringList prefixos, std::vector<std::pair<int, int>> termos = {})
    {
        LinhaEdicaoIV& l = linha(tipo, sit, ref, desc, F::Receita);
        l.fonte = fonte;
        l.receita.prefixos = std::move(prefixos);
        l.receita.termos = std::move(termos);
        return l;
    }
    // `forma` differs from the default only for the reserve lines, which take the same kind of
    // filter under F::Reserva.
    LinhaEdicaoIV& despesa(const char* tipo, const char* sit, const char* ref, const char* desc, FiltroDespesaIV f,
                           F forma = F::Despesa)
    {
        LinhaEdicaoIV& l = linha(tipo, sit, ref, desc, forma);
        l.despesa = std::move(f);
        return l;
    }
    // `a` and `b` are SEQUENCIA numbers, and nothing here checks that such rows exist. A row added
    // ahead of them means recounting the calls that pass fixed numbers.
    LinhaEdicaoIV& entre(const char* tipo, const char* sit, const char* ref, const char* desc, F forma, int a, int b)
    {
        LinhaEdicaoIV& l = linha(tipo, sit, ref, desc, forma);
        l.a = a;
        l.b = b;
        return l;
    }
    int proxima() const { return int(linhas_.size()) + 1; }

private:
    std::vector<LinhaEdicaoIV>& linhas_;
};

// Passing no natures leaves both lists empty; the expense total of a fund does so, which leaves
// the source as its one condition. `tesouro` is not set here: despesaTesouro does it on the
// returned filter.
FiltroDespesaIV filtroAnexoIV(const QString& fonte, const char* funcao, QStringList comecam,
                              QStringList naoComecam = {})
{
    FiltroDespesaIV f;
    f.fonte = fonte;
    f.funcao = QString::fromLatin1(funcao);
    f.comecam = std::move(comecam);
    f.naoComecam = std::move(naoComecam);
    return f;
}

// The zero lines that close the 2019 and 2018 groups: bens e direitos,
// contributions and the plano financeiro.
void linhasZero(TabelaAnexoIV& t, const char* tipo, std::initializer_list<std::pair<const char*, const char*>> linhas)
{
    // The reference is left empty, so only lines without a Roman number fit in this list.
    for (const auto& [sit, desc] : linhas)
        t.linha(tipo, sit, "", desc);
}

// The revenue block of a plan in the 2019 and 2020 editions: 33 lines with
// line II, 32 without. `sit` gives each line's code from its place in the
// block (1-based, the place of line II counted).
void receitas2020(TabelaAnexoIV& t, const char* tipo, const QString& fonte, bool comII, const char* ref1,
                  const char* desc1, const char* ref3, const char* desc3, const char* ref4, const char* desc4,
                  const char* descII, const std::function<QString(int)>& sit)
{
    // Place and SEQUENCIA differ in a second block: in 2020 it starts at row 56, so place 20 is
    // row 75, and with place 27 left out place 28 is row 82. The terms must therefore go through
    // this map.
    std::map<int, int> seq; // place in the block -> SEQUENCIA
    auto rec = [&](int k, const char* ref, const char* desc, QStringList p,
                   std::vector<std::pair<int, int>> termos = {}) -> LinhaEdicaoIV& {
        // The byte array needs a name: constData() points into it and has to stay valid until the
        // row has copied the text.
        const QByteArray s = sit(k).toLatin1();
        LinhaEdicaoIV& l = t.receita(tipo, s.constData(), ref, desc, fonte, std::move(p), std::move(termos));
        seq[k] = l.sequencia;
        return l;
    };
    auto zero = [&](int k, const char* desc) {
        const QByteArray s = sit(k).toLatin1();
        seq[k] = t.linha(tipo, s.constData(), "", desc).sequencia;
    };
    rec(1, ref1, desc1, listaCodigos({"1", "7"}));
    rec(2, "", "   Receita de Contribuições dos Segurados", listaCodigos({"121801", "121802", "721801", "721802"}));
    rec(3, "", "      Civil", listaCodigos({"121801", "121802", "721801", "721802"}));
    rec(4, "", "         Ativo", contribuicao("01", "02", 1));
    rec(5, "", "         Inativo", contribuicao("01", "02", 2));
    rec(6, "", "         Pensionista", contribuicao("01", "02", 3));
    zero(7, "      Militar");
    zero(8, "         Ativo");
    zero(9, "         Inativo");
    zero(10, "         Pensionista");
    rec(11, "", "   Receita de Contribuiçoes Patronais", listaCodigos({"121803", "121804", "721803", "721804"}));
    rec(12, "", "      Civil", listaCodigos({"121803", "121804", "721803", "721804"}));
    rec(13, "", "         Ativo", contribuicao("03", "04", 1));
    rec(14, "", "         Inativo", contribuicao("03", "04", 2));
    rec(15, "", "         Pensionista", contribuicao("03", "04", 3));
    zero(16, "      Militar");
    zero(17, "         Ativo");
    zero(18, "         Inativo");
    zero(19, "         Pensionista");
    rec(20, "", "   Receita Patrimonial", listaCodigos({"13", "73"}));
    rec(21, "", "      Receitas Imobiliárias", listaCodigos({"131", "731"}));
    rec(22, "", "      Receitas de Valores Mobiliários", listaCodigos({"132", "732"}));
    rec(23, "", "      Outras Receitas Patrimoniais", {}, {{seq[20], 1}, {seq[21], -1}, {seq[22], -1}});
    rec(24, "", "   Receitas de Serviços", listaCodigos({"16", "76"}));
    rec(25, "", "   Outras Receitas Correntes", listaCodigos({"19", "11", "79", "71"}));
    rec(26, "", "      Compensação Previdenciária do RGPS para o RPPS", listaCodigos({"199003", "799003"}));
    std::vector<std::pair<int, int>> demais{{seq[25], 1}, {seq[26], -1}};
    if (comII) {
        // The flag is set through the reference just returned, before another row can move the
        // vector.
        rec(27, "II", descII, listaCodigos({"199001", "799001"})).receita.semPrevisaoAtualizada = true;
        demais.emplace_back(seq[27], -1);
    }
    rec(28, "", "      Demais Receitas Correntes", {}, demais);
    rec(29, ref3, desc3, listaCodigos({"2", "8"}));
    rec(30, "", "   Alienação de Bens Direitos e Ativos", listaCodigos({"22", "82"}));
    rec(31, "", "   Amortização de Empréstimos", listaCodigos({"23", "83"}));
    rec(32, "", "   Outras Receitas de Capital", listaCodigos({"24", "25", "84", "85"}));
    // Line IV subtracts line II as its caption says: the aportes stay
    // invested and are no revenue of the period.
    std::vector<std::pair<int, int>> totalMenos;
    if (comII)
        totalMenos.emplace_back(seq[27], -1);
    // The prefix 1 already takes in line II's 199001, and the term takes it out again: 1000 of
    // current revenue, 100 of capital and 50 of aportes give 1050. Without line II the term list
    // stays empty.
    rec(33, ref4, desc4, listaCodigos({"1", "2", "7", "8"}), totalMenos);
}

// SIT of a line of the 2019/2020 revenue block: its place, one more from
// place 20 on (no "20"); `desde` is added (100 for the plano financeiro).
std::function<QString(int)> sitReceita(int desde)
{
    // Place 19 gives 19, place 20 gives 21 and place 33 gives 34, each plus `desde`. The capture
    // is by value because the returned function outlives this call.
    return [desde](int k) { return QString::number(desde + (k >= 20 ? k + 1 : k)); };
}

// Three sources feed the edition: 410 the first plan, 420 the second and 430 the administration.
// The numbers passed to `entre` and to the totals at the end are counted by hand: 33 revenue rows,
// then 12 of expense ending at row 45, and so on.
EdicaoAnexoIV montarAnexoIV2020()
{
    EdicaoAnexoIV e;
    e.edicao = EdicaoRREO::E2020;
    e.cincoColunas = false;
    TabelaAnexoIV t(e.linhas);
    const QString f410 = QStringLiteral("410"), f420 = QStringLiteral("420"), f430 = QStringLiteral("430");
    receitas2020(t, "0001", f410, true, "I", "RECEITAS CORRENTES (I)", "III", "RECEITAS DE CAPITAL (III)", "IV",
                 "TOTAL DAS RECEITAS PREVIDENCIÁRIAS RPPS - (IV) = (I + III - II)",
                 "      Aportes Periódicos para Amortização de Déficit Atuarial do RPPS (II)¹", sitReceita(0));
    // `sit` is this call's own copy, and `d` and `z` increment it by reference, so the twelve
    // lines get consecutive codes: 39 to 50 in the first call, 138 to 149 in the second. Moving a
    // line renumbers those after it.
    auto despesas = [&](const char* tipo, int sit, const QString& fonte, const char* ref, const char* total) {
        auto d = [&](const char* r, const char* desc, FiltroDespesaIV f) {
            const QByteArray s = QByteArray::number(sit++);
            t.despesa(tipo, s.constData(), r, desc, std::move(f));
        };
        auto z = [&](const char* desc) {
            const QByteArray s = QByteArray::number(sit++);
            t.linha(tipo, s.constData(), "", desc);
        };
        d("", "Beneficios - Civil", filtroAnexoIV(fonte, "", listaCodigos({"31"})));
        d("", "   Aposentadorias", filtroAnexoIV(fonte, "", listaCodigos({"319001"})));
        d("", "   Pensões", filtroAnexoIV(fonte, "", listaCodigos({"319003"})));
        // Nature 31 without the two listed above, so that the three sublines add up to the civil
        // benefits.
        d("", "   Outros Beneficios Previdenciários",
          filtroAnexoIV(fonte, "", listaCodigos({"31"}), listaCodigos({"319001", "319003"})));
        z("Beneficíos - Militar");
        z("   Reformas");
        z("   Pensões");
        z("   Outros Benefícios Previdenciários");
        // Takes the natures outside 31, the complement of the first line of the block. The detail
        // line two rows below repeats the filter because the compensation line between them is
        // zero.
        d("", "Outras Despesas Previdenciárias", filtroAnexoIV(fonte, "", {}, listaCodigos({"31"})));
        z("   Compensação Previdenciária do RPPS para o RGPS");
        d("", "   Demais Despesas Previdenciários", filtroAnexoIV(fonte, "", {}, listaCodigos({"31"})));
        // With no condition on the nature, this covers both the 31 line and its complement.
        d(ref, total, filtroAnexoIV(fonte, "", {}));
    };
    despesas("0002", 39, f410, "V", "TOTAL DAS DESPESAS PREVIDENCIÁRIAS RPPS (V)");
    // Row 33 is line IV and row 45 line V.
    t.entre("0003", "51", "VI", "RESULTADO PREVIDENCIÁRIO (VI) = (IV - V)²", F::Resultado, 33, 45);
    t.linha("0004", "52", "", "VALOR");
    // The reserve is picked by nature 99, with no source passed, unlike the expense lines around
    // it.
    t.despesa("0005", "53", "", "VALOR", filtroAnexoIV({}, "", listaCodigos({"99"})), F::Reserva);
    t.linha("0006", "54", "", "Plano de Amortização - Contribuição Patronal Suplementar");
    t.linha("0006", "55", "", "Plano de Amortização - Aporte Periódico de Valores Predefinidos");
    t.linha("0006", "56", "", "Outros Aportes para o RPPS");
    t.linha("0006", "57", "", "Recursos para Cobertura de Déficit Financeiro");
    t.linha("0007", "58", "", "Caixa e Equivalentes de Caixa", F::Caixa);
    t.linha("0007", "59", "", "Investimentos e Aplicações", F::Investimentos);
    t.linha("0007", "60", "", "Outros Bens e Direitos");
    // Without line II its place must leave no gap in SIT: place 26 gives 127 and place 28 gives
    // 128, up to 133 for line IX. sitReceita(100) would give 129 and 134 for the last two.
    receitas2020(t, "0008", f420, false, "VII", "RECEITAS CORRENTES (VII)", "VIII", "RECEITAS DE CAPITAL (VIII)", "IX",
                 "TOTAL DAS RECEITAS PREVIDENCIÁRIAS RPPS (IX)= (VII + VIII)", "",
                 [](int k) { return QString::number(100 + (k >= 20 && k <= 26 ? k + 1 : k)); });
    despesas("0009", 138, f420, "X", "TOTAL DAS DESPESAS PREVIDENCIÁRIAS RPPS (X)");
    // This plan's revenue takes rows 56 to 87 and its expense rows 88 to 99, which puts IX at 87
    // and X at 99.
    t.entre("0010", "150", "XI", "RESULTADO PREVIDENCIÁRIO (XI) = (IX - X)²", F::Resultado, 87, 99);
    t.linha("0011", "151", "", "Recursos para Cobertura de Insuficiências Financeiras");
    t.linha("0011", "152", "", "Recursos para Formação de Reserva");
    // Current revenue is the only component listed, so this line and the total below it share the
    // same prefixes.
    t.receita("0012", "153", "", "RECEITAS CORRENTES", f430, listaCodigos({"1", "7"}));
    t.receita("0012", "154", "XII", "TOTAL DAS RECEITAS DA ADMINISTRAÇÃO RPP - (XII)", f430, listaCodigos({"1", "7"}));
    t.despesa("0013", "155", "XIII", "DESPESAS CORRENTES (XIII)", filtroAnexoIV(f430, "", listaCodigos({"3"})));
    t.despesa("0013", "156", "XIV", "DESPESA DE CAPITAL (XIV)", filtroAnexoIV(f430, "", listaCodigos({"4"})));
    t.despesa("0013", "157", "XV", "TOTAL DAS DESPESAS DA ADMINISTRAÇÃO RPPS (XV) = (XIII + XIV)",
              filtroAnexoIV(f430, "", {}));
    // Printed in the plano financeiro's result group, after line XI.
    t.entre("0010", "150", "XVI", "RESULTADO DA ADMINISTRAÇÃO RPPS (XVI) = (XII – XV)", F::Resultado, 104, 107);
    // The first number of each pair is the SEQUENCIA of a total: 33 for IV and 45 for V here, 87
    // for IX and 99 for X below. They must follow any change in the number of rows.
    e.receitasPrevidenciario = {33, 5};
    e.empenhadasPrevidenciario = {45, 3};
    e.liquidadasPrevidenciario = {45, 5};
    e.receitasFinanceiro = {87, 5};
    e.empenhadasFinanceiro = {99, 3};
    e.liquidadasFinanceiro = {99, 5};
    return e;
}

// From the expense block to the end of the 2019 edition (2018 shares it):
// `seqIV` is the SEQUENCIA of line IV.
void despesas2019(TabelaAnexoIV& t, int seqIV)
{
    // Expense is divided here by função, 04 for administration and 09 for previdência, where the
    // 2020 edition divides it by source.
    const QString semFonte;
    // Returns the SEQUENCIA and not the row, since a number stays valid while the vector grows.
    auto d = [&](const char* sit, const char* ref, const char* desc, FiltroDespesaIV f) {
        return t.despesa("0002", sit, ref, desc, std::move(f)).sequencia;
    };
    // The numbers of V and VI are kept for the total VII. They depend on the edition: V is row 34
    // in 2019 and row 35 in 2018, though its SIT is 35 in both.
    const int v = d("35", "V", "ADMINISTRAÇÃO (V)", filtroAnexoIV(semFonte, "04", listaCodigos({"3", "4"})));
    d("36", "", "   Despesas Correntes", filtroAnexoIV(semFonte, "04", listaCodigos({"3"})));
    d("37", "", "   Despesas de Capital", filtroAnexoIV(semFonte, "04", listaCodigos({"4"})));
    const int vi = d("38", "VI", "PREVIDÊNCIA (VI)", filtroAnexoIV(semFonte, "09", {}));
    d("39", "", "   Beneficios - Civil", filtroAnexoIV(semFonte, "09", listaCodigos({"31"})));
    d("40", "", "      Aposentadorias", filtroAnexoIV(semFonte, "09", listaCodigos({"319001"})));
    d("41", "", "      Pensões", filtroAnexoIV(semFonte, "09", listaCodigos({"319003"})));
    // What is left of nature 31 after the lines with SIT 40 and 41.
    d("42", "", "      Outros Beneficios Previdenciários",
      filtroAnexoIV(semFonte, "09", listaCodigos({"31"}), listaCodigos({"319001", "319003"})));
    linhasZero(t, "0002",
               {{"43", "   Beneficíos - Militar"},
                {"44", "      Reformas"},
                {"45", "      Pensões"},
                {"46", "      Outros Benefícios Previdenciários"}});
    // Complement of the civil benefits within função 09. The line with SIT 49 repeats the filter
    // because the compensation in 48 is zero.
    d("47", "", "   Outras Despesas Previdenciárias", filtroAnexoIV(semFonte, "09", {}, listaCodigos({"31"})));
    t.linha("0002", "48", "", "      Compensação Previdenciária do RPPS para o RGPS");
    d("49", "", "      Demais Despesas Previdenciários", filtroAnexoIV(semFonte, "09", {}, listaCodigos({"31"})));
    const int vii =
        t.entre("0002", "50", "VII", "TOTAL DAS DESPESAS PREVIDENCIÁRIAS RPPS (VII) = (V + VI)", F::Soma, v, vi)
            .sequencia;
    // `seqIV` has to come from the caller, as line IV is row 33 in 2019 and row 34 in 2018.
    t.entre("0003", "51", "VIII", "RESULTADO PREVIDENCIÁRIO (VIII) = (IV - VII)", F::Resultado, seqIV, vii);
    t.linha("0004", "52", "", "VALOR");
    t.despesa("0005", "53", "", "VALOR", filtroAnexoIV(semFonte, "", listaCodigos({"99"})), F::Reserva);
    linhasZero(t, "0006",
               {{"54", "Plano de Amortização - Contribuição Patronal Suplementar"},
                {"55", "Plano de Amortização - Aporte Periódico de Valores Predefinidos"},
                {"56", "Outros Aportes para o RPPS"},
                {"57", "Recursos para Cobertura de Déficit Financeiro"}});
    // Cash and investments have forms of their own; the third line of the group keeps the default
    // F::Zero.
    t.linha("0007", "58", "", "Caixa e Equivalentes de Caixa", F::Caixa);
    t.linha("0007", "59", "", "Investimentos e Aplicações", F::Investimentos);
    t.linha("0007", "60", "", "Outros Bens e Direitos");
}

// The plano financeiro of 2019 and 2018: every line zero. 2018 has a line
// "120" between "119" and "121".
void financeiro2019(TabelaAnexoIV& t, bool com120)
{
    // Lines with a Roman number are added one by one, because linhasZero cannot give a reference.
    t.linha("0008", "101", "IX", "RECEITAS CORRENTES (IX)");
    linhasZero(t, "0008",
               {{"102", "   Receita de Contribuições dos Segurados"},
                {"103", "      Civil"},
                {"104", "         Ativo"},
                {"105", "         Inativo"},
                {"106", "         Pensionista"},
                {"107", "      Militar"},
                {"108", "         Ativo"},
                {"109", "         Inativo"},
                {"110", "         Pensionista"},
                {"111", "   Receita de Contribuições Patronais"},
                {"112", "      Civil"},
                {"113", "         Ativo"},
                {"114", "         Inativo"},
                {"115", "         Pensionista"},
                {"116", "      Militar"},
                {"117", "         Ativo"},
                {"118", "         Inativo"},
                {"119", "         Pensionista"}});
    // The SIT codes below are literals, so this extra row moves the SEQUENCIA of the following
    // rows by one and leaves their SIT unchanged.
    if (com120)
        t.linha("0008", "120", "", "      Em Regime de Parcelamento de Débitos");
    linhasZero(t, "0008",
               {{"121", "   Receita Patrimonial"},
                {"122", "      Receita Imobiliárias"},
                {"123", "      Reeitas de Valores Mobiliários"},
                {"124", "      Outras Receitas Patrimoniais"},
                {"125", "   Receita de Serviços"},
                {"126", "   Outras Receitas Correntes"},
                {"127", "      Compensação Previdenciária do RGPS para o RPPS"},
                {"128", "      Demais Receitas Correntes"}});
    t.linha("0008", "129", "X", "RECEITAS DE CAPITAL (X)");
    linhasZero(t, "0008",
               {{"130", "   Alienação de Bens, Direitos e Ativos"},
                {"131", "   Amortização de Empréstimos"},
                {"132", "   Outras Receitas de Capital"}});
    t.linha("0008", "133", "XI", "TOTAL DAS RECEITAS PREVIDENCIÁRIAS RPPS (XI)= (IX + X)");
    t.linha("0009", "134", "XII", "ADMINISTRAÇÃO (XII)");
    linhasZero(t, "0009", {{"135", "   Despesas Correntes"}, {"136", "   Despesas de Capital"}});
    t.linha("0009", "137", "XIII", "PREVIDÊNCIA (XIII)");
    linhasZero(t, "0009",
               {{"138", "   Beneficios - Civil"},
                {"139", "      Aposentadorias"},
                {"140", "      Pensões"},
                {"141", "      Outros Beneficios Previdenciários"},
                {"142", "   Beneficios - Militar"},
                {"143", "      Reformas"},
                {"144", "      Pensões"},
                {"145", "      Outros Benefícios Previdenciários"},
                {"146", "   Outras Despesas Previdenciários"},
                {"147", "      Compensação Previdenciária do RPPS para o RGPS"},
                {"148", "      Demais Despesas Previdenciárias"}});
    t.linha("0009", "149", "XIV", "TOTAL DAS DESPESAS PREVIDENCIÁRIAS RPPS (XIV) = (XII + XIII)");
    // A zero line and not an F::Resultado: both operands are zero lines, and so no row numbers
    // have to be tracked here.
    t.linha("0010", "150", "XV", "RESULTADO PREVIDENCIÁRIO (XV) = (XI - XIV)");
    t.linha("0011", "151", "", "Recursos para Cobertura de Insuficiências Financeiras");
    t.linha("0011", "152", "", "Recursos para Formação de Reserva");
}

EdicaoAnexoIV montarAnexoIV2019()
{
    EdicaoAnexoIV e;
    e.edicao = EdicaoRREO::E2019;
    e.cincoColunas = false;
    TabelaAnexoIV t(e.linhas);
    // No source is passed, unlike in 2020, where the same block is built for source 410.
    receitas2020(t, "0001", {}, true, "I", "RECEITAS CORRENTES (I)", "III", "RECEITAS DE CAPITAL (III)", "IV",
                 "TOTAL DAS RECEITAS PREVIDENCIÁRIAS RPPS - (IV) = (I + III - II)",
                 "      Aportes Periódicos para Amortização de Déficit Atuarial do RPPS (II)", sitReceita(0));
    despesas2019(t, 33);
    financeiro2019(t, false);
    // Line IV is row 33, and the total VII comes 16 rows later, at 49. The pairs of the plano
    // financeiro are left at their defaults, as its lines are all zero.
    e.receitasPrevidenciario = {33, 5};
    e.empenhadasPrevidenciario = {49, 3};
    e.liquidadasPrevidenciario = {49, 5};
    return e;
}

EdicaoAnexoIV montarAnexoIV2018()
{
    EdicaoAnexoIV e;
    e.edicao = EdicaoRREO::E2018;
    e.cincoColunas = false;
    TabelaAnexoIV t(e.linhas);
    const QString semFonte;
    // R(P; Q): Q the codes of the chart before 2018 for the previous year.
    auto r = [&](const char* sit, const char* ref, const char* desc, QStringList p, QStringList q = {},
                 std::vector<std::pair<int, int>> termos = {}) -> LinhaEdicaoIV& {
        // The old codes are added after the row is created, since TabelaAnexoIV::receita has no
        // parameter for them.
        LinhaEdicaoIV& l = t.receita("0001", sit, ref, desc, semFonte, std::move(p), std::move(termos));
        l.receita.anteriores = std::move(q);
        return l;
    };
    // For lines that have codes only in the chart before 2018: the current prefixes stay empty and
    // `soAnterior` marks the row.
    auto z = [&](const char* sit, const char* desc, QStringList q) {
        LinhaEdicaoIV& l = r(sit, "", desc, {}, std::move(q));
        l.receita.soAnterior = true;
    };
    r("1", "I", "RECEITAS CORRENTES (I)", listaCodigos({"1", "7"}));
    r("2", "", "   Receita de Contribuições dos Segurados",
      listaCodigos({"12100421", "12100431", "12100441", "12180221", "12180231", "12180241", "72100421", "72100431",
                    "72100441", "72180221", "72180231", "72180241"}),
      listaCodigos({"12102907", "12102909", "12102911", "12102908", "12102910", "12102912", "72102907", "72102909",
                    "72102911", "72102908", "72102910", "72102912"}));
    r("3", "", "      Civil", listaCodigos({"12100421", "12100431", "12100441", "72100421", "72100431", "72100441"}),
      listaCodigos({"12102907", "12102909", "12102911", "72102907", "72102909", "72102911"}));
    r("4", "", "         Ativo", listaCodigos({"12100421", "72100421"}), listaCodigos({"12102907", "72102907"}));
    r("5", "", "         Inativo", listaCodigos({"12100431", "72100431"}), listaCodigos({"12102909", "72102909"}));
    r("6", "", "         Pensionista", listaCodigos({"12100441", "72100441"}), listaCodigos({"12102911", "72102911"}));
    r("7", "", "      Militar", listaCodigos({"12180221", "12180231", "12180241", "72180221", "72180231", "72180241"}),
      listaCodigos({"12102908", "12102910", "12102912", "72102908", "72102910", "72102912"}));
    r("8", "", "         Ativo", listaCodigos({"12180221", "72180221"}), listaCodigos({"12102908", "72102908"}));
    r("9", "", "         Inativo", listaCodigos({"12180231", "72180231"}), listaCodigos({"12102910", "72102910"}));
    r("10", "", "         Pensionista", listaCodigos({"12180241", "72180241"}), listaCodigos({"12102912", "72102912"}));
    r("11", "", "   Receita de Contribuiçoes Patronais", listaCodigos({"1210041", "1218021", "7210041", "7218021"}),
      listaCodigos({"12102901", "12102903", "12102905", "12102902", "12102904", "12102906", "12102915", "72102901",
                    "72102903", "72102905", "72102902", "72102904", "72102906", "72102915"}));
    r("12", "", "      Civil", listaCodigos({"1210041", "7210041"}),
      listaCodigos({"12102901", "12102903", "12102905", "72102901", "72102903", "72102905"}));
    r("13", "", "         Ativo", listaCodigos({"1210041", "7210041"}), listaCodigos({"12102901", "72102901"}));
    z("14", "         Inativo", listaCodigos({"12102903", "72102903"}));
    z("15", "         Pensionista", listaCodigos({"12102905", "72102905"}));
    r("16", "", "      Militar", listaCodigos({"12180211", "72180211"}),
      listaCodigos({"12102902", "12102904", "12102906", "72102902", "72102904", "72102906"}));
    r("17", "", "         Ativo", listaCodigos({"12180211", "72180211"}), listaCodigos({"12102902", "72102902"}));
    z("18", "         Inativo", listaCodigos({"12102904", "72102904"}));
    z("19", "         Pensionista", listaCodigos({"12102906", "72102906"}));
    z("20", "      Em Regime de Parcelamento de Débitos", listaCodigos({"12102915", "72102915"}));
    r("21", "", "   Receita Patrimonial", listaCodigos({"13", "73"}));
    r("22", "", "      Receitas Imobiliárias", listaCodigos({"131", "731"}));
    r("23", "", "      Receitas de Valores Mobiliários", listaCodigos({"132", "732"}));
    r("24", "", "      Outras Receitas Patrimoniais", {}, {}, {{21, 1}, {22, -1}, {23, -1}});
    r("25", "", "   Receitas de Serviços", listaCodigos({"16", "76"}));
    r("26", "", "   Outras Receitas Correntes", listaCodigos({"19", "11", "121004", "79", "71", "721004"}),
      listaCodigos({"19", "11", "121029", "79", "71", "721029"}), {{2, -1}, {11, -1}});
    r("27", "", "      Compensação Previdenciária do RGPS para o RPPS", listaCodigos({"19900311", "79900311"}),
      listaCodigos({"192210", "792210"}));
    r("28", "II", "      Aportes Periódicos para Amortização de Déficit Atuarial do RPPS (II)",
      listaCodigos({"19900111", "79900111"}), listaCodigos({"192210", "792210"}))
        .receita.semPrevisaoAtualizada = true;
    // Lines 27 and 28 share their 2017 code: it is subtracted once.
    r("29", "", "      Demais Receitas Correntes", listaCodigos({"19900311", "79900311", "19900111", "79900111"}),
      listaCodigos({"192210", "792210"}), {{26, 1}})
        .receita.sinal = -1;
    r("30", "III", "RECEITAS DE CAPITAL (III)", listaCodigos({"2", "8"}));
    r("31", "", "   Alienação de Bens Direitos e Ativos", listaCodigos({"22", "82"}));
    r("32", "", "   Amortização de Empréstimos", listaCodigos({"23", "83"}));
    r("33", "", "   Outras Receitas de Capital", listaCodigos({"24", "25", "84", "85"}));
    r("34", "IV", "TOTAL DAS RECEITAS PREVIDENCIÁRIAS RPPS - (IV) = (I + III - II)", listaCodigos({"1", "2", "7", "8"}),
      {}, {{28, -1}});
    despesas2019(t, 34);
    financeiro2019(t, true);
    e.receitasPrevidenciario = {34, 5};
    e.empenhadasPrevidenciario = {50, 3};
    e.liquidadasPrevidenciario = {50, 5};
    return e;
}

// The revenue block of a fund of 2021 (capitalisation with line II,
// repartition without): places 1..23 with II, 1..22 without.
std::map<int, int> receitas2021(TabelaAnexoIV& t, const char* tipo, const QString& fonte, bool capitalizacao)
{
    // Place 17 exists only with line II. In the 420 fund place 18 therefore follows place 16
    // directly and is row 57 of the edition, which is why the terms use this map and not the
    // places.
    std::map<int, int> seq;
    // SIT only on the lines the edition numbers.
    auto sit = [&](int k) -> QByteArray {
        if (capitalizacao)
            return QByteArray::number(k);
        if (k == 1 || k == 2)
            return QByteArray::number(100 + k);
        // An empty byte array is enough for a line without a code: its constData() still points to
        // a valid empty text.
        return {};
    };
    auto rec = [&](int k, const char* ref, const char* desc, QStringList p,
                   std::vector<std::pair<int, int>> termos = {}) -> LinhaEdicaoIV& {
        const QByteArray s = sit(k);
        LinhaEdicaoIV& l = t.receita(tipo, s.constData(), ref, desc, fonte, std::move(p), std::move(termos));
        seq[k] = l.sequencia;
        return l;
    };
    rec(1, capitalizacao ? "I" : "VII", capitalizacao ? "RECEITAS CORRENTES (I)" : "RECEITAS CORRENTES (VII)",
        listaCodigos({"1", "7"}));
    rec(2, "", "   Receita de Contribuições dos Segurados", listaCodigos({"121801", "121802", "721801", "721802"}));
    rec(3, "", "      Ativo", contribuicao("01", "02", 1));
    rec(4, "", "      Inativo", contribuicao("01", "02", 2));
    rec(5, "", "      Pensionista", contribuicao("01", "02", 3));
    rec(6, "", "   Receita de Contribuiçoes Patronais", listaCodigos({"121803", "121804", "721803", "721804"}));
    rec(7, "", "      Ativo", contribuicao("03", "04", 1));
    rec(8, "", "      Inativo", contribuicao("03", "04", 2));
    rec(9, "", "      Pensionista", contribuicao("03", "04", 3));
    rec(10, "", "   Receita Patrimonial", listaCodigos({"13", "73"}));
    rec(11, "", "      Receitas Imobiliárias", listaCodigos({"131", "731"}));
    rec(12, "", "      Receitas de Valores Mobiliários", listaCodigos({"132", "732"}));
    rec(13, "", "      Outras Receitas Patrimoniais", {}, {{seq[10], 1}, {seq[11], -1}, {seq[12], -1}});
    rec(14, "", "   Receitas de Serviços", listaCodigos({"16", "76"}));
    rec(15, "", "   Outras Receitas Correntes", listaCodigos({"19", "11", "79", "71"}));
    // Only the caption depends on the fund; the prefixes are the same for both.
    rec(16, "",
        capitalizacao ? "      Compensação Previdenciária do RGPS para o RPPS"
                      : "      Compensação Previdenciária entre regimes",
        listaCodigos({"199003", "799003"}));
    std::vector<std::pair<int, int>> demais{{seq[15], 1}, {seq[16], -1}};
    if (capitalizacao) {
        rec(17, "II", "      Aportes Periódicos para Amortização de Déficit Atuarial do RPPS (II)¹",
            listaCodigos({"199001", "799001"}));
        demais.emplace_back(seq[17], -1);
    }
    rec(18, "", "      Demais Receitas Correntes", {}, demais);
    rec(19, capitalizacao ? "III" : "VIII", capitalizacao ? "RECEITAS DE CAPITAL (III)" : "RECEITAS DE CAPITAL (VIII)",
        listaCodigos({"2", "8"}));
    rec(20, "", "   Alienação de Bens Direitos e Ativos", listaCodigos({"22", "82"}));
    rec(21, "", "   Amortização de Empréstimos", listaCodigos({"23", "83"}));
    rec(22, "", "   Outras Receitas de Capital", listaCodigos({"24", "25", "84", "85"}));
    // Line IV needs `seq[17]`, which only the fund with line II has. Line IX bypasses `rec`
    // because its SIT is the fixed 133, and so it is not recorded in the map.
    if (capitalizacao)
        rec(23, "IV", "TOTAL DAS RECEITAS PREVIDENCIÁRIAS RPPS - (IV) = (I + III - II)",
            listaCodigos({"1", "2", "7", "8"}), {{seq[17], -1}});
    else
        t.receita(tipo, "133", "IX", "TOTAL DAS RECEITAS DO FUNDO EM REPARTIÇÃO (IX) = (VII + VIII)", fonte,
                  listaCodigos({"1", "2", "7", "8"}));
    return seq;
}

EdicaoAnexoIV montarAnexoIV2021()
{
    EdicaoAnexoIV e;
    e.edicao = EdicaoRREO::E2021;
    e.cincoColunas = true;
    TabelaAnexoIV t(e.linhas);
    const QString f410 = QStringLiteral("410"), f420 = QStringLiteral("420"), f430 = QStringLiteral("430");
    // Serves the 410 fund both ways, as the natures to include in the benefits and as those to
    // exclude from the other expenses, so changing it moves amounts from one side to the other.
    // Line XVIII uses it too.
    const QStringList beneficios = listaCodigos({"319001", "319003"});
    receitas2021(t, "0001", f410, true);
    t.despesa("0002", "24", "", "Benefícios", filtroAnexoIV(f410, "", beneficios));
    t.despesa("0002", "25", "", "   Aposentadorias", filtroAnexoIV(f410, "", listaCodigos({"319001"})));
    t.despesa("0002", "26", "", "   Pensões por Morte", filtroAnexoIV(f410, "", listaCodigos({"319003"})));
    // SIT jumps from 26 to 28, so from here on it runs one ahead of SEQUENCIA: code 28 is row 27
    // and code 31 is row 30.
    t.despesa("0002", "28", "", "Outras Despesas Previdenciárias", filtroAnexoIV(f410, "", {}, beneficios));
    t.linha("0002", "29", "", "   Compensação Previdenciária do entre regimes");
    t.despesa("0002", "30", "", "   Demais Despesas Previdenciárias", filtroAnexoIV(f410, "", {}, beneficios));
    t.despesa("0002", "31", "V", "TOTAL DAS DESPESAS DO FUNDO DE CAPITALIZAÇÃO (V)", filtroAnexoIV(f410, "", {}));
    // Row 23 is line IV and row 30 line V. These are SEQUENCIA numbers; the SIT of line V is 31.
    t.entre("0003", "32", "VI", "RESULTADO PREVIDENCIÁRIO - FUNDO EM CAPITALIZAÇÃO (VI) = (IV - V)²", F::Resultado, 23,
            30);
    t.linha("0004", "33", "", "VALOR");
    // `a` is row 31, the result VI just above the VALOR line before this one. `b` is 0, which
    // names no row, as numbering starts at 1.
    t.entre("0005", "34", "", "VALOR", F::ReservaVI, 31, 0);
    t.linha("0006", "35", "", "Plano de Amortização - Contribuição Patronal Suplementar");
    t.linha("0006", "36", "", "Plano de Amortização - Aporte Periódico de Valores Predefinidos");
    t.linha("0006", "37", "", "Outros Aportes para o RPPS");
    t.linha("0006", "38", "", "Recursos para Cobertura de Déficit Financeiro");
    t.linha("0007", "39", "", "Caixa e Equivalentes de Caixa", F::Caixa);
    t.linha("0007", "40", "", "Investimentos e Aplicações", F::Investimentos);
    t.linha("0007", "41", "", "Outros Bens e Direitos");

    // The second fund's revenue takes rows 41 to 62, with line IX as the last.
    receitas2021(t, "0008", f420, false);
    const QStringList pessoal = listaCodigos({"31"});
    // This fund divides its expense at 31, where the 410 fund divides it at 319001 and 319003:
    // nature 319011 falls under benefits here and under other expenses there.
    t.despesa("0009", "", "", "Benefícios", filtroAnexoIV(f420, "", pessoal));
    t.despesa("0009", "", "", "   Aposentadorias", filtroAnexoIV(f420, "", listaCodigos({"319001"})));
    t.despesa("0009", "", "", "   Pensões por Morte", filtroAnexoIV(f420, "", listaCodigos({"319003"})));
    t.despesa("0009", "", "", "Outras Despesas Previdenciárias", filtroAnexoIV(f420, "", {}, pessoal));
    t.linha("0009", "", "", "   Compensação Previdenciária entre regimes");
    t.despesa("0009", "", "", "   Demais Despesas Previdenciários", filtroAnexoIV(f420, "", {}, pessoal));
    t.despesa("0009", "", "X", "TOTAL DAS DESPESAS DO FUNDO EM REPARTIÇÃO (X)", filtroAnexoIV(f420, "", {}));
    // Row 62 is line IX, and the seven expense rows after it end with line X at 69.
    t.entre("0010", "", "XI", "RESULTADO PREVIDENCIÁRIO - FUNDO EM REPARTIÇÃO (XI) = (IX - X)²", F::Resultado, 62, 69);
    t.linha("0011", "151", "", "Recursos para Cobertura de Insuficiências Financeiras");
    t.linha("0011", "", "", "Recursos para Formação de Reserva");

    t.receita("0012", "", "", "Receitas Correntes", f430, listaCodigos({"1", "7"}));
    t.receita("0012", "", "XII", "TOTAL DAS RECEITAS DA ADMINISTRAÇÃO RPPS - (XII)", f430, listaCodigos({"1", "7"}));
    t.despesa("0013", "", "XIII", "DESPESAS CORRENTES (XIII)", filtroAnexoIV(f430, "", listaCodigos({"3"})));
    // Together with the next line this splits XIII: nature 319011 belongs here, 339039 there.
    t.despesa("0013", "", "", "   Pessoal e Encargos Sociais", filtroAnexoIV(f430, "", listaCodigos({"31"})));
    // Current natures only: a capital nature is line XIV's.
    t.despesa("0013", "", "", "   Demais Despesas Correntes", filtroAnexoIV(f430, "", listaCodigos({"3"}), pessoal));
    t.despesa("0013", "", "XIV", "DESPESA DE CAPITAL (XIV)", filtroAnexoIV(f430, "", listaCodigos({"4"})));
    t.despesa("0013", "", "XV", "TOTAL DAS DESPESAS DA ADMINISTRAÇÃO RPPS (XV) = (XIII + XIV)",
              filtroAnexoIV(f430, "", {}));
    // Row 74 is line XII. The two detail lines under XIII count as rows too, which puts XV at 79.
    t.entre("0014", "", "XVI", "RESULTADO DA ADMINISTRAÇÃO RPPS (XVI) = (XII – XV)", F::Resultado, 74, 79);

    // Marks the revenue row as one of the treasury's benefits. The flag is set in the same
    // statement, while the returned reference is still valid.
    auto tesouro = [&](const char* desc, QStringList prefixos) {
        t.receita("0015", "", "", desc, {}, std::move(prefixos)).receita.tesouro = true;
    };
    tesouro("Contribuições dos Servidores", listaCodigos({"121801", "121802", "721801", "721802"}));
    tesouro("Demais Receitas Previdenciárias", listaCodigos({"121803", "121804", "721803", "721804"}));
    // The total has no prefixes and adds rows 81 and 82, the two lines just created; a row
    // inserted earlier would make both numbers wrong.
    t.receita("0015", "", "XVII", "TOTAL DAS RECEITAS (BENEFÍCIOS MANTIDOS PELO TESOURO) (XVII)", {}, {},
              {{81, 1}, {82, 1}})
        .receita.tesouro = true;
    auto despesaTesouro = [&](const char* ref, const char* desc, QStringList naturezas) {
        // The filter is held in a local so that its flag can be set before it is moved into the
        // row.
        FiltroDespesaIV f = filtroAnexoIV({}, "", std::move(naturezas));
        f.tesouro = true;
        t.despesa("0016", "", ref, desc, std::move(f));
    };
    despesaTesouro("", "Aposentadorias", listaCodigos({"319001"}));
    despesaTesouro("", "Pensões", listaCodigos({"319003"}));
    // This line is zero, so XVIII needs only the same two natures as the retirement and pension
    // lines above.
    t.linha("0016", "", "", "Outras Despesas Previdenciárias");
    despesaTesouro("XVIII", "TOTAL DAS DESPESAS (BENEFÍCIOS MANTIDOS PELO TESOURO) (XVIII)", beneficios);
    // Row 83 is line XVII and row 87 line XVIII.
    t.entre("0017", "", "XIX", "RESULTADO DOS BENEFÍCIOS MANTIDOS PELO TESOURO (XIX) = (XVII - XVIII)²", F::Resultado,
            83, 87);
    // The expense pairs carry 2 and 3 as their second number, where the editions with
    // `cincoColunas` false carry 3 and 5, so they cannot be copied from one kind of edition to the
    // other.
    e.receitasPrevidenciario = {23, 5};
    e.empenhadasPrevidenciario = {30, 2};
    e.liquidadasPrevidenciario = {30, 3};
    e.receitasFinanceiro = {62, 5};
    e.empenhadasFinanceiro = {69, 2};
    e.liquidadasFinanceiro = {69, 3};
    return e;
}

} // namespace

// The first call builds all four tables, whichever edition is asked for. Later calls return the
// same objects, which live until the program ends and are shared by every caller, hence the const
// reference.
const EdicaoAnexoIV& edicaoAnexoIV(EdicaoRREO e)
{
    static const EdicaoAnexoIV e2018 = montarAnexoIV2018(), e2019 = montarAnexoIV2019(), e2020 = montarAnexoIV2020(),
                               e2021 = montarAnexoIV2021();
    return porEdicao(e, e2018, e2019, e2020, e2021);
}

} // namespace tavrin
