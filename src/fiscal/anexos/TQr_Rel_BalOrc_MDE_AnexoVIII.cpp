/*
 * Builds two prints of the education statement, one with seven value columns and one with six.
 * Each constructor lays out a single group header and a single detail band and keeps pointers to
 * their elements in Partes. Before a header prints, aplicarGrupo looks up the row's TIPO in a
 * static table and rewrites captions, widths and visibility on those shared elements. The detail
 * lines that follow print with whatever the last known header set, so the header has to run first.
 * The six-column print also sets the bold type line by line, and both finish with the same closing
 * block.
 */
#include "fiscal/anexos/TQr_Rel_BalOrc_MDE_AnexoVIII.h"

#include <map>

namespace tavrin {

using namespace report;

namespace {

const QString kReferencia = QStringLiteral("RREO - ANEXO VIII (LDB, art. 72)");
// The group tables keep the sizes of the original layout, in its units
// (pixels of a 96 dpi screen).
constexpr double kUnidade = 25.4 / 96;
// The two tables count this height differently: in GrupoVIII altura includes these 4 mm, in
// GrupoXI they are added to it.
constexpr double kSecao = 4; // height of the section caption above a block
constexpr double kLinhaMDE = 3.6;

// Shared by both constructors, which differ here only in the fixed note they pass.
DescricaoMoldura descricaoAnexoVIII(const QString& notaFixa)
{
    DescricaoMoldura d = molduraRREO(kReferencia, QStringLiteral("AVIII"), notaFixa, NotaEncontrada::Acrescenta);
    d.linhaRelatorio = QStringLiteral("Relatório resumido da execução orçamentária");
    d.linhaOrcamento = kOrcamentosFiscalMinuscula;
    return d;
}

// Counts from 1 and pads to two digits, so valor(3) gives "VALOR03".
QString valor(int i)
{
    return QStringLiteral("VALOR%1").arg(i, 2, 10, QLatin1Char('0'));
}

// Serves both as the grouping key and as the key for the table lookups. The trimming matters
// because the tables are compared by exact text: "0003 " would otherwise match no group.
QString tipoDe(const Row& r)
{
    return r[QStringLiteral("TIPO")].asString().trimmed();
}

// The long title in a smaller type, so that it fits the page.
void tituloLongo(LayoutFiscal& r)
{
    r.frame.titulo->font = sans(8, true);
}

// Needs the page width and moldura already set, so the constructors call it last.
void fechamentoMDE(LayoutFiscal& r)
{
    Band& s = r.summary;
    s.line(0, 0.5, r.page.contentWidth(), 0.5);
    const double y = r.moldura.colocarLinhaSistema(s, 1.5);
    // The system line comes first because its result is the y under which the note is placed; the
    // note's own result then becomes the height of the band.
    s.height = r.moldura.colocarNota(s, y + 0.5);
    // The note grows downward: the signatures follow it in the child band.
    Band& c = s.child();
    c.name = QStringLiteral("QRChildBand1");
    r.frame.addSignatureBlock(c, 4);
}

// ---- First layout (up to 2020): seven value columns -----------------------

enum class ColunasVIII { Receita, Despesa, Valor, Restos, Caixa };

// One group of the seven-column print. The texts are pointers to string literals, which live as
// long as the program, so nothing here owns them.
struct GrupoVIII {
    const char* tipo;
    // An empty string is not the same as nullptr: it blanks the caption, and groups after it that
    // have nullptr then inherit the blank.
    const char* secao; // nullptr: the section caption of the group before stays
    const char* bloco;
    ColunasVIII colunas;
    // Numbers from 1 to 7. The smallest one also limits how far the description may reach.
    std::vector<int> campos; // the VALORnn printed
    // Both in kUnidade pixels. An altura of 89 is about 23.5 mm for the whole header, section
    // caption included; largura is an upper limit for the block title and the description.
    int altura, largura;
    bool novaPagina = false;
};

const std::vector<GrupoVIII>& gruposVIII()
{
    using C = ColunasVIII;
    // The revenue captions span two columns each, except the last, and the amount sits in the
    // right-hand one: hence VALOR02, 04 and 06, then 07 alone. VALOR01, 03 and 05 stay hidden in
    // those groups.
    const std::vector<int> receita{2, 4, 6, 7}, despesa{1, 2, 3, 4, 5, 6, 7};
    static const std::vector<GrupoVIII> grupos{
        {"0001", "RECEITAS DO ENSINO", "RECEITA RESULTANTE DE IMPOSTOS(caput do Art. 212 da Constituição)", C::Receita,
         receita, 89, 351},
        {"0002", "", "RECEITA ADICIONAIS PARA FINANCIAMENTO DO ENSINO", C::Receita, receita, 89, 351},
        {"0003", "FUNDEB", "RECEITAS DO FUNDEB", C::Receita, receita, 89, 420},
        {"0004", nullptr, "DESPESAS DO FUNDEB", C::Despesa, despesa, 89, 351},
        {"0005", "", "DEDUÇÕES PARA FINS DE LIMITE DO FUNDEB", C::Valor, {7}, 45, 780},
        {"0006", "", "INDICADORES DO FUNDEB", C::Valor, {7}, 45, 780},
        {"0007", "", "CONTROLE DA UTILIZAÇÃO DE RECURSOS NO EXERCÍCIO SUBSEQUENTE", C::Valor, {7}, 45, 780},
        {"0008",
         "MANUTENÇÃO E DESENVOLVIMENTO DO ENSINO - DESP. CUSTEADAS COM RECEITAS RESULTANTES DE IMP. E RECURSOS DO "
         "FUNDEB",
         "DESPESAS COM AÇÕES TÍPICAS DO MDE", C::Despesa, despesa, 89, 351},
        {"0009", "", "DEDUÇÕES CONSIDERADAS PARA FINS DE LIMITE CONSTITUCIONAL", C::Valor, {7}, 45, 780},
        {"0010", "OUTRAS INFORMAÇÕES PARA CONTROLE",
         "OUTRAS DESPESAS CUSTEADAS COM RECEITAS ADICIONAIS PARA FINANCIAMENTO DO ENSINO", C::Despesa, despesa, 89, 351,
         true},
        {"0011",
         nullptr,
         "RESTOS A PAGAR INSCRITOS COM DISPONIBILIDADE FINANCEIRA DE RECURSOS DE IMPOSTOS VINCULADOS AO ENSINO",
         C::Restos,
         {4, 7},
         70,
         420},
        {"0012", "", "CONTROLE DA DISPONIBILIDADE FINANCEIRA", C::Caixa, {4, 7}, 45, 420},
    };
    // The table is built on the first call and kept, so pointers into it stay valid between
    // headers.
    return grupos;
}

// Gives nullptr for a TIPO outside the table; the caller has to test for it before using the
// group.
const GrupoVIII* grupoVIII(const QString& tipo)
{
    for (const GrupoVIII& g : gruposVIII())
        if (tipo == QLatin1String(g.tipo))
            return &g;
    return nullptr;
}

// ---- Second layout (from 2021): six value columns -------------------------

struct ColunaXI {
    int coluna; // 1..6: the caption's column and the VALORnn it prints
    const char* legenda;
    const char* letra;
    bool larga = false; // caption over columns 5 and 6, its letter over 6, printing VALOR06
};

// One group of the six-column print. The columns carry their own captions here, so there is no
// fixed set of header kinds as in GrupoVIII.
struct GrupoXI {
    const char* tipo;
    // Set for every group; an empty string prints a blank caption and nothing is carried over from
    // the group before.
    const char* secao;
    const char* bloco;
    std::vector<ColunaXI> colunas;
    // In kUnidade pixels, for the box alone: 62 is about 16.4 mm, and the header becomes 20.4 mm
    // once the section caption is added.
    int altura;
    // Upper limit in the same pixels for the block title and the description; 360 is 95.25 mm.
    int largura = 360;
};

const std::vector<GrupoXI>& gruposXI()
{
    // Columns 1, 2, 4 and 5 have no entry, so their amounts, captions and rules stay hidden in the
    // revenue groups.
    const std::vector<ColunaXI> receita{{3, "PREVISÃO ATUALIZADA", "(a)"},
                                        {6, "RECEITAS REALIZADAS\nAté o Bimestre", "(b)"}};
    // The wide last column prints VALOR06, so VALOR05 never appears in groups that use this set.
    const std::vector<ColunaXI> despesa{{1, "DOTAÇÃO ATUALIZADA", "(c)"},
                                        {2, "DESPESAS EMPENHADAS\nAté o Bimestre", "(d)"},
                                        {3, "DESPESAS LIQUIDADAS\nAté o Bimestre", "(e)"},
                                        {4, "DESPESAS PAGAS\nAté o Bimestre", "(f)"},
                                        {5, "INSCRITAS EM RESTOS A PAGAR NÃO PROCESSADOS", "(g)", true}};
    static const std::vector<GrupoXI> grupos{
        {"0001", "RECEITA RESULTANTE DE IMPOSTOS (Arts. 212 e 212-A da Constituição Federal)",
         "RECEITA RESULTANTE DE IMPOSTOS", receita, 62},
        {"0002", "FUNDEB", "RECEITA RECEBIDAS DO FUNDEB NO EXERCÍCIO", receita, 62},
        {"0003",
         "",
         "RECURSOS RECEBIDOS EM EXERCÍCIOS ANTERIORES E NÃO UTILIZADOS (SUPERÁVIT)",
         {{6, "VALOR", ""}},
         51},
        {"0004", "", "DESPESAS COM RECURSOS DO FUNDEB\n(Por Área de Atuação)6", despesa, 67},
        {"0005",
         "INDICADORES DO FUNDEB",
         "DESPESAS CUSTEADAS COM RECEITAS DO FUNDEB RECEBIDAS NO EXERCÍCIO",
         {{1, "DESPESAS EMPENHADAS\nAté o Bimestre", "(d)"},
          {2, "DESPESAS LIQUIDADAS\nAté o Bimestre", "(e)"},
          {3, "DESPESAS PAGAS\nAté o Bimestre", "(f)"},
          {4, "INSCRITAS EM RESTOS A PAGAR NÃO PROCESSADOS", "(g)"},
          {5, "INSCRITAS EM RESTOS A PAGAR NÃO PROCESSADOS (SEM DISPONIBILIDADE DE CAIXA)7", "(h)", true}},
         80},
        {"0006",
         "",
         "INDICADORES - Art. 212-A, inciso XI e § 3º - Constituição Federal 2",
         {{2, "VALOR EXIGIDO", "(i)"},
          {3, "VALORES APLICADO", "(j)"},
          {4, "VALOR CONSIDERADO APÓS DEDUÇÕES", "(k)"},
          {5, "% APLICADO", "(l)", true}},
         62},
        {"0007",
         "",
         "INDICADOR - Art.25, § 3º - Lei nº 14.113, de 2020 - (Máximo de 10% de Superávit)3",
         {{2, "VALOR MÁXIMO PERMITIDO", "(m)"},
          {3, "VALORES NÃO APLICADO", "(n)"},
          {4, "VALOR NÃO APLICADO APÓS AJUSTE", "(o)"},
          {5, "% NÃO APLICADO", "(p)", true}},
         62},
        {"0008",
         "",
         "INDICADOR - Art.25, § 3º - Lei nº 14.113, de 2020 - (Aplicação do Superávit de Exercício Anterior)3",
         {{1, "VALOR DE SUPERÁVIT PERMITIDO NO EXERCÍCIO ANTERIOR", "(q)"},
          {2, "VALOR NÃO APLICADO NO EXERCÍCIO ANTERIOR", "(r)"},
          {3, "VALOR DE SUPERÁVIT APLICADO ATÉ O PRIMEIRO QUADRIMESTRE", "(s)"},
          {4, "VALOR APLICADO ATÉ O PRIMEIRO QUADRIMESTRE QUE INTEGRARÁ O LIMITE CONSTITUCIONAL", "(t)"},
          {5, "VALOR APLICADO APÓS O PRIMEIRO QUADRIMESTRE", "(u)"},
          {6, "VALOR NÃO APLICADO", "(v)=(r-s-u)"}},
         84},
        {"0009",
         "DESPESAS COM MANUTENÇÃO E DESENVOLVIMENTO DO ENSINO – MDE - CUSTEADAS COM RECEITA DE IMPOSTOS (EXCETO "
         "FUNDEB)",
         "DESPESAS COM AÇÕES TÍPICAS DE MDE - RECEITAS DE IMPOSTOS - EXCETO FUNDEB\n(Por Área de Atuação)6", despesa,
         67},
        {"0010",
         "",
         "APURAÇÃO DAS DESPESAS PARA FINS DE LIMITE MÍNIMO CONSTITUCIONAL",
         {{5, "VALOR", "", true}},
         51,
         730},
        {"0011",
         "",
         "APURAÇÃO DO LIMITE MÍNIMO CONSTITUCIONAL 2 e 5",
         {{3, "VALOR EXIGIDO", "(X)"}, {4, "VALOR APLICADO", "(W)"}, {5, "% APLICADO", "(Y)", true}},
         52},
        {"0012",
         "",
         "RESTOS A PAGAR INSCRITOS EM EXERCÍCIOS ANTERIORES COM DISPONIBILIDADE FINANCEIRADE RECURSOS DE IMPOSTOS E "
         "DO FUNDEB 8",
         {{1, "SALDO INICIAL", "(z)"},
          {2, "RP LIQUIDADOS", "(aa)"},
          {3, "RP PAGOS", "(ab)"},
          {4, "RP CANCELADOS", "(ac)"},
          {5, "SALDO FINAL", "(ad) = (z - ab - ac)", true}},
         67},
        {"0013", "OUTRAS INFORMAÇÕES PARA CONTROLE", "RECEITAS ADICIONAIS PARA FINANCIAMENTO DO ENSINO", receita, 62},
        {"0014", "", "OUTRAS DESPESAS COM EDUCAÇÃO\n(Por Área de Atuação)6", despesa, 67},
        {"0015", "", "TOTAL GERAL DAS DESPESAS COM EDUCAÇÃO", despesa, 67},
        {"0016",
         "",
         "BimestreCONTROLE DA DISPONIBILIDADE FINANCEIRA E CONCILIAÇÃO BANCÁRIA",
         {{3, "FUNDEB", "(ae)"}, {6, "SALÁRIO EDUCAÇÃO", "(af)"}},
         52},
    };
    return grupos;
}

// Same contract as grupoVIII: a pointer into the static table, or nullptr when the TIPO is not
// there.
const GrupoXI* grupoXI(const QString& tipo)
{
    for (const GrupoXI& g : gruposXI())
        if (tipo == QLatin1String(g.tipo))
            return &g;
    return nullptr;
}

// The lines printed in bold: the description and these VALORnn.
std::vector<int> negritoXI(const QString& ref)
{
    // The keys are compared as text, so "3" matches but "03" would not. The numbers follow the
    // columns the line's group prints: 3 and 6 for revenue, 1 to 4 and 6 for expense.
    static const std::map<QString, std::vector<int>> regras{
        {QStringLiteral("3"), {3, 6}},
        {QStringLiteral("4"), {3, 6}},
        {QStringLiteral("5"), {3, 6}},
        {QStringLiteral("7"), {3, 6}},
        {QStringLiteral("40"), {3, 6}},
        {QStringLiteral("9"), {6}},
        {QStringLiteral("32"), {6}},
        {QStringLiteral("12"), {1, 2, 3, 4, 6}},
        {QStringLiteral("26"), {1, 2, 3, 4, 6}},
        {QStringLiteral("46"), {1, 2, 3, 4, 6}},
    };
    const auto it = regras.find(ref);
    // An empty list means a plain line. The caller also takes the description's weight from it, so
    // a reference listed with no numbers would not turn the description bold.
    return it == regras.end() ? std::vector<int>{} : it->second;
}

} // namespace

// ---- TQr_Rel_BalOrc_MDE_AnexoVIII -----------------------------------------

struct TQr_Rel_BalOrc_MDE_AnexoVIII::Partes {
    // x0 is the left edge of the first value column and coluna the width of one, in mm.
    double x0 = 0, coluna = 13;
    Element* secao = nullptr;
    Element* caixa = nullptr;
    Element* bloco = nullptr;
    // Captions and rules of the header, filed by kind. They all sit on top of each other in the
    // one header band, and aplicarGrupo shows a single kind at a time.
    std::map<ColunasVIII, std::vector<Element*>> cabecalhos;
    Element* descricao = nullptr;
    // Index 0 holds VALOR01, so a number from GrupoVIII::campos is one more than its index here.
    std::array<Element*, 7> campos{};
    // Carried from one header to the next, for the groups whose secao is nullptr.
    QString secaoAtual;
    QString anoAtual;
};

// Lays out all the kinds of header at once and leaves the section and block texts empty; nothing
// here depends on the rows, which are read only while printing.
TQr_Rel_BalOrc_MDE_AnexoVIII::TQr_Rel_BalOrc_MDE_AnexoVIII(db::Database& banco, const QString& anoAtual)
    : LayoutFiscal(banco, kTituloAnexoVIII, descricaoAnexoVIII(kNotaF3)), partes_(std::make_shared<Partes>())
{
    documentName = QStringLiteral("TQr_Rel_BalOrc_MDE_AnexoVIII");
    tituloLongo(*this);
    Partes& p = *partes_;
    p.anoAtual = anoAtual;
    const double w = page.contentWidth();
    const double cw = p.coluna;
    // The value columns are set against the right edge: 7 x 13 = 91 mm, and the description gets
    // what is left.
    p.x0 = w - 7 * cw;
    // Left edge of column c, counted from 1: x(1) is x0 and x(7) is x0 + 78. The last column ends
    // at w, which would be x(8).
    auto x = [&p](int c) { return p.x0 + (c - 1) * p.coluna; };

    // A new header starts when TIPO changes, so the rows must arrive with each TIPO together or a
    // group would be split under repeated headers.
    Group& g = addGroup(tipoDe);
    Band& h = g.header;
    h.name = QStringLiteral("GroupHeaderBand1");
    const Font cab = sans(5, true);
    p.secao = &h.text(0, 0, w, kSecao, {}, sans(7, true), Qt::AlignHCenter).named(QStringLiteral("QRLabelSecao"));
    // The height of 10 is provisional; aplicarGrupo fits the box to the group.
    p.caixa = &h.frame(0, kSecao, w, 10);
    p.bloco = &h.text(1, kSecao + 1, p.x0 - 2, 8, {}, sans(6.5, true)).named(QStringLiteral("QRLabelBloco")).wrapped();

    // The captions of each kind of group, laid out once; a group shows its kind.
    auto legenda = [&](ColunasVIII k, double x1, double x2, double y, const QString& texto) {
        // Filing the element under its kind is what lets aplicarGrupo hide it. Anything drawn in
        // the header without an entry in cabecalhos shows in all groups, which is why the loose
        // elements below are pushed by hand.
        p.cabecalhos[k].push_back(&h.text(x1, y, x2 - x1, 3, texto, cab, Qt::AlignHCenter).wrapped());
    };
    auto regua = [&](ColunasVIII k, double xr, double y1, double y2) {
        p.cabecalhos[k].push_back(&h.line(xr, y1, xr, y2));
    };
    const double y = kSecao;
    // Lengths of the vertical rules, which must agree with altura in gruposVIII: 89 for Receita
    // and Despesa, 70 for Restos, 45 for Valor and Caixa. With 89 the rule is 23.5 - 4 = 19.5 mm
    // long and ends at the foot of the header; changing one side alone leaves rules short or
    // sticking out of the box.
    const double alto = 89 * kUnidade - kSecao, baixo = 45 * kUnidade - kSecao, medio = 70 * kUnidade - kSecao;
    {
        const auto k = ColunasVIII::Receita;
        legenda(k, x(1), x(3), y + 5, QStringLiteral("PREVISÃO\nINICIAL"));
        legenda(k, x(3), x(5), y + 5, QStringLiteral("PREVISÃO ATUALIZADA\n(a)"));
        legenda(k, x(5), x(7), y + 4, QStringLiteral("RECEITAS REALIZADAS\nATÉ O BIMESTRE\n(b)"));
        legenda(k, x(7), w, y + 5, QStringLiteral("%\n(c) = (b/a)x100"));
        for (int c : {1, 3, 5, 7})
            regua(k, x(c), y, y + alto);
    }
    {
        const auto k = ColunasVIII::Despesa;
        legenda(k, x(1), x(2), y + 5, QStringLiteral("DOTAÇÃO\nINICIAL"));
        legenda(k, x(2), x(3), y + 4, QStringLiteral("DOTAÇÃO\nATUALIZADA\n(d)"));
        legenda(k, x(3), x(5), y + 1, QStringLiteral("DESPESAS EMPENHADAS"));
        legenda(k, x(3), x(4), y + 6, QStringLiteral("ATÉ O BIMENSTRE\n(e)"));
        legenda(k, x(4), x(5), y + 6, QStringLiteral("%\n(f) = (e/d)x100"));
        legenda(k, x(5), x(7), y + 1, QStringLiteral("DESPESAS LIQUIDADAS"));
        legenda(k, x(5), x(6), y + 6, QStringLiteral("ATE O BIMESTRE\n(g)"));
        legenda(k, x(6), x(7), y + 6, QStringLiteral("%\n(h) = (g/d)x100"));
        legenda(k, x(7), w, y + 4, QStringLiteral("INSCRITAS EM RESTOS A\nPAGAR NÃO PROCESSADOS\n(i)"));
        // Full-height rules bound the single columns and the two pairs, 3-4 and 5-6.
        for (int c : {1, 2, 3, 5, 7})
            regua(k, x(c), y, y + alto);
        // The rules inside a pair start 5 mm down, at the horizontal line, so they do not cut the
        // caption shared by the two columns.
        for (int c : {4, 6})
            regua(k, x(c), y + 5, y + alto);
        p.cabecalhos[k].push_back(&h.line(x(3), y + 5, x(7), y + 5));
    }
    {
        const auto k = ColunasVIII::Valor;
        legenda(k, x(7), w, y + 3, QStringLiteral("V A L O R"));
        regua(k, x(7), y, y + baixo);
    }
    {
        const auto k = ColunasVIII::Restos;
        legenda(k, x(3), x(5), y + 6, QStringLiteral("SALDO ATÉ O BIMESTRE"));
        // An expression rather than a fixed text, so the year is read from Partes while printing.
        // The lambda holds a bare pointer, valid as long as partes_ keeps the structure alive.
        p.cabecalhos[k].push_back(&h.expression(
                                        x(6), y + 6, 2 * cw, 3,
                                        [q = &p] { return QStringLiteral("CANCELADO EM ") + q->anoAtual; }, cab,
                                        Qt::AlignHCenter)
                                       .named(QStringLiteral("QRLabelCancelado")));
        for (int c : {3, 6})
            regua(k, x(c), y, y + medio);
    }
    {
        const auto k = ColunasVIII::Caixa;
        legenda(k, x(3), x(5), y + 3, QStringLiteral("FUNDEB"));
        legenda(k, x(6), w, y + 3, QStringLiteral("SALÁRIO EDUCAÇÃO"));
        for (int c : {3, 6})
            regua(k, x(c), y, y + baixo);
    }
    // The lambda keeps this, so it acts on the very object built here; the layout has to stay at
    // its address until the print ends.
    h.beforePrint = [this](Band& b) { aplicarGrupo(b); };

    Band& d = detail;
    d.name = QStringLiteral("DetailBand1");
    d.height = kLinhaMDE;
    p.descricao = &d.field(1, 0.3, p.x0 - 2, kLinhaMDE - 0.4, QStringLiteral("DESC1"), {}, sans(5.5));
    // All seven fields exist from the start and a group merely shows or hides them. The 0.8 taken
    // from the width keeps a right-aligned amount clear of the next column's rule.
    for (int i = 0; i < 7; ++i)
        p.campos[std::size_t(i)] = &d.field(x(i + 1), 0.3, cw - 0.8, kLinhaMDE - 0.4, valor(i + 1),
                                            report::kMascaraMoeda, sans(5.5), Qt::AlignRight);

    fechamentoMDE(*this);
}

void TQr_Rel_BalOrc_MDE_AnexoVIII::reportStart()
{
    // Without this, a second print from the same object could open with the section caption left
    // by the end of the first.
    partes_->secaoAtual.clear();
}

// Sets both the header about to print and the detail elements for the lines under it, from the
// TIPO of the current row.
void TQr_Rel_BalOrc_MDE_AnexoVIII::aplicarGrupo(Band& cabecalho)
{
    const GrupoVIII* g = grupoVIII(tipoDe(row()));
    if (!g)
        return; // an unknown group keeps the header before it
    Partes& p = *partes_;
    // Group 0003 stores "FUNDEB" and 0004, with nullptr, prints it again. What is carried is the
    // caption of the last known header that printed, not of the preceding entry in the table.
    if (g->secao)
        p.secaoAtual = QString::fromUtf8(g->secao);
    p.secao->text = p.secaoAtual;
    for (auto& [k, elementos] : p.cabecalhos)
        for (Element* e : elementos)
            e->visible = k == g->colunas;
    // The section caption is already inside altura, so the box below gets the height less kSecao.
    cabecalho.height = g->altura * kUnidade;
    // Assigned for each known group, true or false, so that the break asked for by 0010 does not
    // stay on for 0011.
    cabecalho.forceNewPage = g->novaPagina;
    p.caixa->rect.setHeight(cabecalho.height - kSecao);
    p.bloco->text = QString::fromUtf8(g->bloco);
    // The description reaches the first column that prints.
    int primeira = 7;
    // Starts at 7, the last column, and goes down to the smallest number printed: 2 for revenue, 7
    // for groups with a single value.
    for (int c : g->campos)
        primeira = std::min(primeira, c);
    // The table's width gives way where it would run into the first amount. Group 0005 asks for
    // 780 pixels, about 206 mm, but its first column is 7, so the text stops at x0 + 6 x 13 - 2 =
    // x0 + 76.
    const double largura = std::min(g->largura * kUnidade, p.x0 + (primeira - 1) * p.coluna - 2);
    p.bloco->rect.setWidth(largura);
    p.descricao->rect.setWidth(largura);
    for (int i = 0; i < 7; ++i)
        p.campos[std::size_t(i)]->visible = std::find(g->campos.begin(), g->campos.end(), i + 1) != g->campos.end();
}

// ---- TQr_Rel_BalOrc_MDE_AnexoVIII_11ED ------------------------------------

struct TQr_Rel_BalOrc_MDE_AnexoVIII_11ED::Partes {
    // Six columns of 15 mm take 90 mm at the right edge.
    double x0 = 0, coluna = 15;
    Element* secao = nullptr;
    Element* caixa = nullptr;
    Element* bloco = nullptr;
    // Three parallel sets, one slot per column: index i has the caption, letter and left rule of
    // column i + 1, and campos follows the same order.
    std::array<Element*, 6> legendas{}, letras{}, reguas{};
    Element* descricao = nullptr;
    std::array<Element*, 6> campos{};
};

// Differs from the seven-column constructor in that no captions are written here: each column gets
// empty slots, which aplicarGrupo fills from the table.
TQr_Rel_BalOrc_MDE_AnexoVIII_11ED::TQr_Rel_BalOrc_MDE_AnexoVIII_11ED(db::Database& banco)
    : LayoutFiscal(banco, kTituloAnexoVIII, descricaoAnexoVIII(kNotaF4)), partes_(std::make_shared<Partes>())
{
    documentName = QStringLiteral("TQr_Rel_BalOrc_MDE_AnexoVIII_11ED");
    tituloLongo(*this);
    Partes& p = *partes_;
    const double w = page.contentWidth();
    const double cw = p.coluna;
    p.x0 = w - 6 * cw;

    Group& g = addGroup(tipoDe);
    Band& h = g.header;
    h.name = QStringLiteral("GroupHeaderBand1");
    p.secao = &h.text(0, 0, w, kSecao, {}, sans(7, true), Qt::AlignHCenter).named(QStringLiteral("QRLabelSecao"));
    p.caixa = &h.frame(0, kSecao, w, 10);
    p.bloco = &h.text(1, kSecao + 1, p.x0 - 2, 8, {}, sans(6.5, true)).named(QStringLiteral("QRLabelBloco")).wrapped();
    // The heights given to these slots are provisional, since each known group sets their
    // rectangles again.
    for (int i = 0; i < 6; ++i) {
        const double xc = p.x0 + i * cw;
        p.legendas[std::size_t(i)] = &h.text(xc, kSecao + 1, cw, 8, {}, sans(4.5, true), Qt::AlignHCenter).wrapped();
        p.letras[std::size_t(i)] = &h.text(xc, kSecao + 9, cw, 3, {}, sans(5, true), Qt::AlignHCenter);
        p.reguas[std::size_t(i)] = &h.line(xc, kSecao, xc, kSecao + 10);
    }
    h.beforePrint = [this](Band& b) { aplicarGrupo(b); };

    Band& d = detail;
    d.name = QStringLiteral("DetailBand1");
    d.height = kLinhaMDE;
    p.descricao = &d.field(1, 0.3, p.x0 - 2, kLinhaMDE - 0.4, QStringLiteral("DESC1"), {}, sans(5.5));
    for (int i = 0; i < 6; ++i)
        p.campos[std::size_t(i)] = &d.field(p.x0 + i * cw, 0.3, cw - 0.8, kLinhaMDE - 0.4, valor(i + 1),
                                            report::kMascaraMoeda, sans(5.5), Qt::AlignRight);
    // The bold type depends on the line and not on the group, so it needs its own hook on the
    // detail band.
    d.beforePrint = [this](Band&) { aplicarLinha(); };

    fechamentoMDE(*this);
}

// Clears the six column slots first and then fills those the group lists, so a group's table entry
// needs to name only what it shows.
void TQr_Rel_BalOrc_MDE_AnexoVIII_11ED::aplicarGrupo(Band& cabecalho)
{
    const GrupoXI* g = grupoXI(tipoDe(row()));
    if (!g)
        return; // an unknown group keeps the header before it
    Partes& p = *partes_;
    const double cw = p.coluna;
    const double altura = g->altura * kUnidade;
    // Here altura covers the box alone, so the section caption is added on top.
    cabecalho.height = altura + kSecao;
    p.secao->text = QString::fromUtf8(g->secao);
    p.caixa->rect.setHeight(altura);
    p.bloco->text = QString::fromUtf8(g->bloco);
    // The limit is the first value column even when the group prints none there: 0010 asks for 730
    // pixels, about 193 mm, and is still cut at x0 - 2.
    const double largura = std::min(g->largura * kUnidade, p.x0 - 2);
    p.bloco->rect.setWidth(largura);
    p.descricao->rect.setWidth(largura);
    // Every group starts with no caption, field nor rule; its table shows its own.
    for (int i = 0; i < 6; ++i) {
        const double xc = p.x0 + i * cw;
        Element& l = *p.legendas[std::size_t(i)];
        l.text.clear();
        // The caption runs from 5 mm down to y = altura, exactly where the letter below begins.
        // The rectangle has to be restored, not just the text, because a wide column in the group
        // before leaves its caption at double width.
        l.rect = QRectF(xc, kSecao + 1, cw, altura - 5);
        Element& t = *p.letras[std::size_t(i)];
        t.text.clear();
        // The 3 mm of the letter end 1 mm above the foot of the box.
        t.rect = QRectF(xc, kSecao + altura - 4, cw, 3);
        p.reguas[std::size_t(i)]->visible = false;
        p.reguas[std::size_t(i)]->rect = QRectF(QPointF(xc, kSecao), QPointF(xc, kSecao + altura));
        p.campos[std::size_t(i)]->visible = false;
    }
    for (const ColunaXI& c : g->colunas) {
        // The table counts columns from 1 and the slots from 0; a coluna outside 1 to 6 would
        // index past the arrays.
        const std::size_t i = std::size_t(c.coluna - 1);
        Element& l = *p.legendas[i];
        l.text = QString::fromUtf8(c.legenda);
        p.reguas[i]->visible = true;
        // A wide caption takes its own slot and the next, 30 mm in all, while the letter and the
        // amount go to index 5, column 6. The rule of column 6 stays hidden, so nothing crosses
        // the caption. This fits only with coluna 5, as in the table.
        if (c.larga) {
            l.rect.setWidth(2 * cw);
            p.letras[5]->text = QString::fromUtf8(c.letra);
            p.campos[5]->visible = true;
        } else {
            p.letras[i]->text = QString::fromUtf8(c.letra);
            p.campos[i]->visible = true;
        }
    }
}

// Runs for each detail line and touches only the font weight; which fields are visible was settled
// by the header.
void TQr_Rel_BalOrc_MDE_AnexoVIII_11ED::aplicarLinha()
{
    Partes& p = *partes_;
    const std::vector<int> negrito = negritoXI(row()[QStringLiteral("REFERENCIA1")].asString().trimmed());
    p.descricao->font.bold = !negrito.empty();
    // Both outcomes are written, since the same elements print all the lines and a bold total
    // would otherwise leave the next line bold.
    for (int i = 0; i < 6; ++i)
        p.campos[std::size_t(i)]->font.bold = std::find(negrito.begin(), negrito.end(), i + 1) != negrito.end();
}

} // namespace tavrin
