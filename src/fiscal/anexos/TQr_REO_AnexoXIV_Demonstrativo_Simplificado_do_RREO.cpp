/*
 * Prints a summary statement whose lines follow a fixed plan, not the order of the rows.
 * planoAnexoXIV lists the lines with section, reference, caption and form; the constructor walks
 * that list once and places headings and cells over two bands. It reads nothing from the rows:
 * captions and amounts are expressions that call legenda and valor when printed. reportStart must
 * have run by then, since it builds the index from REFERENCIA1 to row that both search. A line
 * whose reference has no row still prints, with the plan's caption.
 */
#include "fiscal/anexos/TQr_REO_AnexoXIV_Demonstrativo_Simplificado_do_RREO.h"

#include "core/Currency.h"
#include "report/RowSource.h"

namespace tavrin {

using namespace report;

namespace {

using FXIV = FormaLinhaXIV;

const QString kMascaraAnexoXIV = QStringLiteral("#,###,##0.00");
const QString kPercentualInteiro = QStringLiteral("#,##0");
const QString kPercentual = QStringLiteral("#,##0.00");

constexpr double kLinhaAnexoXIV = 3.4;
constexpr double kCabecalho = 8;
constexpr double kDescricaoAnexoXIV = 96;

// Captions and minimums are read as UTF-8, so their accents survive. All texts are copied into
// QStrings, which lets callers pass pointers into temporaries.
LinhaPlanoXIV l(int secao, const char* ref, const char* legenda, FXIV forma = FXIV::Valor, const char* minimo = "",
                bool negrito = false)
{
    return {secao, QString::fromLatin1(ref), QString::fromUtf8(legenda), forma, QString::fromUtf8(minimo), negrito};
}

// Heading and column captions of each section ('\n' breaks a caption).
struct Secao {
    QString titulo;
    // An empty caption leaves its column without text and without a rule in the heading.
    std::array<QString, 4> colunas;
    QString grupo; // over columns 3 and 4
};

// Section 12 falls to the default, and so would any number not listed, so a new section needs its
// own case.
Secao secao(int n)
{
    const QString ate = QStringLiteral("Até o Bimestre");
    switch (n) {
    case 1:
        return {QStringLiteral("BALANÇO ORÇAMENTÁRIO"), {{{}, {}, {}, ate}}, {}};
    case 2:
        return {QStringLiteral("DESPESAS POR FUNÇÃO/SUBFUNÇÃO"), {{{}, {}, {}, ate}}, {}};
    case 3:
        return {QStringLiteral("RECEITA CORRENTE LÍQUIDA - RCL"), {{{}, {}, {}, ate}}, {}};
    case 4:
        return {QStringLiteral("RECEITAS E DESPESAS DOS REGIMES DE PREVIDÊNCIA"), {{{}, {}, {}, ate}}, {}};
    case 5:
        return {QStringLiteral("RESULTADOS PRIMÁRIO E NOMINAL"),
                {{{},
                  QStringLiteral("Meta Fixada no AMF da LDO\n(a)"),
                  QStringLiteral("Resultado Apurado\nAté o Bimestre\n(b)"),
                  QStringLiteral("% em Relação à Meta\n(b/a)")}},
                {}};
    case 6:
        return {QStringLiteral("RESTOS A PAGAR POR PODER E MINISTÉRIO PÚBLICO"),
                {{QStringLiteral("Inscrição"), QStringLiteral("Cancelamento\nAté o Bimestre"),
                  QStringLiteral("Pagamento\nAté o Bimestre"), QStringLiteral("Saldo\na Pagar")}},
                {}};
    case 7:
        return {QStringLiteral("DESPESAS COM MANUTENÇÃO E\nDESENVOLVIMENTO DO ENSINO "),
                {{{},
                  QStringLiteral("Valor Apurado\nAté o Bimestre"),
                  QStringLiteral("% Mínimo a Aplicar\nno Exercício"),
                  QStringLiteral("% Aplicado até o Bimestre")}},
                QStringLiteral("Limites Constitucionais Anuais")};
    case 8:
        return {QStringLiteral("RECEITAS DE OPERAÇÃO DE CRÉDITO E DESPESAS DE CAPITAL"),
                {{{}, {}, QStringLiteral("Valor Apurado Até o Bimestre"), QStringLiteral("Saldo Não Realizado")}},
                {}};
    case 9:
        return {QStringLiteral("PROJEÇÃO ATUARIAL DOS REGIMES DE PREVIDÊNCIA"),
                {{QStringLiteral("Exercício"), QStringLiteral("10º Exercício"), QStringLiteral("20º Exercício"),
                  QStringLiteral("35º Exercício")}},
                {}};
    case 10:
        return {QStringLiteral("RECEITA DA ALIENAÇÃO DE ATIVOS E APLICAÇÕES DOS RECURSOS"),
                {{{}, {}, QStringLiteral("Valor Apurado Até o Bimestre"), QStringLiteral("Saldo a Realizar")}},
                {}};
    case 11:
        return {QStringLiteral("DESPESAS COM AÇÕES E SERVIÇOS PÚBLICOS DE SAÚDE"),
                {{{},
                  QStringLiteral("Valor Apurado\nAté o Bimestre"),
                  QStringLiteral("% Mínimo a Aplicar\nno Exercício"),
                  QStringLiteral("% Aplicado até o Bimestre")}},
                QStringLiteral("Limite Constitucional Anual")};
    default:
        return {QStringLiteral("DESPESAS DE CARÁTER CONTINUADO DERIVADAS DE PPP"),
                {{{}, {}, {}, QStringLiteral("Valor Apurado Até o Exercício Corrente")}},
                {}};
    }
}

} // namespace

// The plan's order is the print order. Lines of one section must stay together, since the
// constructor draws a heading at each change of section, and section 7 must be present, since the
// second band starts there. segunda picks the lines and wording of the second layout; linhas picks
// the numbering of the pension rows.
std::vector<LinhaPlanoXIV> planoAnexoXIV(bool segunda, EdicaoRREO linhas)
{
    std::vector<LinhaPlanoXIV> p{
        l(1, "01.00", "RECEITAS", FXIV::Titulo),
        l(1, "01.01", "  Previsão Inicial"),
        l(1, "01.02", "  Previsão Atualizada"),
        l(1, "01.03", "  Receitas Realizadas"),
        l(1, "01.04", "  Déficit Orçamentário"),
        l(1, "01.05", "  Saldo de Exercícios Anteriores(Utilizado para Créditos Adicionais)"),
        l(1, "02.00", "DESPESAS", FXIV::Titulo),
        l(1, "02.01", "   Dotação Inicial"),
        l(1, "02.02", "   Créditos Adicionais"),
        l(1, "02.03", "   Dotação Atualizada"),
        l(1, "02.04", "   Despesas Empenhadas"),
        l(1, "02.05", "   Despesas Líquidadas"),
        l(1, "02.06", "   Despesas Pagas"),
        l(1, "02.07", "   Superávit Orçamentário"),
        l(2, "03.00", "Despesas Empenhadas"),
        l(2, "04.00", "Despesas Líquidadas"),
    };
    // The references differ too: 05.00 belongs to the first form and 05.01 to 05.03 to the second,
    // so rows numbered for the other form would not be found.
    if (segunda) {
        p.push_back(l(3, "05.01", "Receita Corrente Líquida"));
        p.push_back(l(3, "05.02", "RCL Ajustada para Cálculo dos Limites de Endividamento"));
        p.push_back(l(3, "05.03", "RCL Ajustada para Cálculo dos Limites da Despesa com Pessoal"));
    } else {
        p.push_back(l(3, "05.00", "Receita Corrente Líquida"));
    }
    // The 2018 rows have no committed pension lines: three lines per plan.
    const bool semEmpenhadas = linhas == EdicaoRREO::E2018;
    for (const auto& [g, plano] : {std::pair{"06", "PLANO PREVIDENCIÁRIO"}, std::pair{"07", "PLANO FINANCEIRO"}}) {
        const QString grupo = QString::fromLatin1(g);
        // "06" and 3 give 06.03; the zero is fixed, so n must stay below 10. The byte array lives
        // to the end of the push_back statement, long enough for l to copy the text.
        auto ref = [&](int n) { return (grupo + QStringLiteral(".0%1").arg(n)).toLatin1(); };
        p.push_back(l(4, ref(0).constData(),
                      ("Regime Próprio de Previdência dos Servidores - " + std::string(plano)).c_str(), FXIV::Titulo));
        p.push_back(l(4, ref(1).constData(), "   Receitas Previdenciárias Realizadas"));
        // The same reference changes meaning with the edition: 06.03 is the result in 2018 and the
        // liquidated expense otherwise, when the result moves to 06.04. The edition passed must
        // therefore be the one the rows were built for.
        if (semEmpenhadas) {
            p.push_back(l(4, ref(2).constData(), "   Despesas Previdenciárias Liquidadas"));
            p.push_back(l(4, ref(3).constData(), "   Resultado Previdenciário"));
        } else {
            p.push_back(l(4, ref(2).constData(), "   Despesas Previdenciárias Empenhadas"));
            p.push_back(l(4, ref(3).constData(), "   Despesas Previdenciárias Liquidadas"));
            p.push_back(l(4, ref(4).constData(), "   Resultado Previdenciário"));
        }
    }
    // The captions change places, but 08.00 still prints before 09.00. They matter when the row is
    // missing, as legenda prefers the row's DESC1.
    if (segunda) {
        p.push_back(l(5, "08.00", "Resultado Primário", FXIV::Resultado));
        p.push_back(l(5, "09.00", "Resultado Nominal", FXIV::Resultado));
    } else {
        p.push_back(l(5, "08.00", "Resultado Nominal", FXIV::Resultado));
        p.push_back(l(5, "09.00", "Resultado Primário", FXIV::Resultado));
    }
    for (const char* g : {"10", "11"}) {
        const bool processados = QLatin1String(g) == QLatin1String("10");
        auto ref = [&](int n) { return (QString::fromLatin1(g) + QStringLiteral(".0%1").arg(n)).toLatin1(); };
        p.push_back(l(6, ref(0).constData(),
                      processados ? "RESTOS A PAGAR PROCESSADOS" : "RESTOS A PAGAR NÃO-PROCESSADOS", FXIV::Quatro));
        p.push_back(l(6, ref(1).constData(), "   Poder Executivo", FXIV::Quatro));
        p.push_back(l(6, ref(2).constData(), "   Poder Legislativo", FXIV::Quatro));
        p.push_back(l(6, ref(3).constData(), "   Poder Judiciário", FXIV::Quatro));
        p.push_back(l(6, ref(4).constData(), "   Ministério Público", FXIV::Quatro));
        // Without a reference no row can fill this line, so its form prints fixed zeros and its
        // caption comes from the plan.
        p.push_back(l(6, "", "   Defensoria Pública", FXIV::Zeros));
    }
    p.push_back(l(6, "11.05", "TOTAL", FXIV::Quatro, "", true));
    // Section 7's minimum is the municipalities' 25 % of CF art. 212.
    p.push_back(l(7, "12.00", "Mínimo Anual de <18% / 25%> das Receitas de Impostos na MDE", FXIV::Minimo, "25%"));
    if (segunda) {
        p.push_back(l(7, "13.00", "Mínimo Anual de 70% do FUNDEB na Remuneração dos Profissionais da Educação Básica",
                      FXIV::Minimo, "70%"));
        p.push_back(l(7, "14.00", "Percentual de 50% da Complementação da União ao FUNDEB (VAAT) na Educação Infantil",
                      FXIV::Minimo, "50%"));
        p.push_back(l(7, "15.00", "Mínimo de 15% da Complementação da União ao FUNDEB (VAAT) em Despesas de Capital",
                      FXIV::Minimo, "15%"));
    } else {
        // SoMinimo shows the 60% and leaves the other columns blank, even when row 13.00 has
        // values.
        p.push_back(l(7, "13.00",
                      "Mínimo Anual de 60% do FUNDEB na Remuneração do Magistério com Ensino Fundamental e Médio",
                      FXIV::SoMinimo, "60%"));
        p.push_back(l(7, "14.00",
                      "Mínimo Anual de 60% do FUNDEB na Renumeração do Magistério com Educação Infantil e Ensino "
                      "Fundamental",
                      FXIV::Minimo, "60%"));
        p.push_back(l(7, "15.00", "Complementação da UNIÃO ao FUNDEB", FXIV::Minimo, "100%"));
    }
    p.push_back(l(8, "16.00", "Receitas de Operações de Crédito", FXIV::Apurado));
    p.push_back(l(8, "17.00", "Despesa de Capital Líquida", FXIV::Apurado));
    for (const auto& [g, plano] : {std::pair{"18", "Plano Previdenciário"}, std::pair{"19", "Plano Financeiro"}}) {
        // g is a structured binding, which a lambda cannot capture by default before C++20, so the
        // init-capture gives it a copy of the pointer.
        auto ref = [&, g = g](int n) { return (QString::fromLatin1(g) + QStringLiteral(".0%1").arg(n)).toLatin1(); };
        p.push_back(l(9, ref(0).constData(), plano, FXIV::Titulo));
        p.push_back(l(9, ref(1).constData(), "   Receitas Previdenciárias", FXIV::Quatro));
        p.push_back(l(9, ref(2).constData(), "   Despesas Previdenciárias", FXIV::Quatro));
        p.push_back(l(9, ref(3).constData(), "   Resultado Previdenciário", FXIV::Quatro));
    }
    p.push_back(l(10, "20.00", "Receita de Capital Resultante da Alienação de Ativos", FXIV::Apurado));
    p.push_back(l(10, "21.00", "Aplicação de Recursos da Alienação de Ativos", FXIV::Apurado));
    // The plan has no 22.00, so a row with that reference would not be printed.
    p.push_back(l(11, "23.00", "Despesas com Ações e Serviços Públicos de Saúde executadas com recursos de impostos",
                  FXIV::Minimo, "15%"));
    p.push_back(l(12, "24.00", "Total das Despesas /RCL (%)", FXIV::Percentual));
    return p;
}

// The base class takes the frame description before the body runs, so a lambda called on the spot
// adjusts the result of molduraRREO. plano_ is filled next, because the expressions made in the
// body keep pointers to its elements and to this object: the plan must not change, nor the object
// move, afterwards.
TQr_REO_AnexoXIV_Demonstrativo_Simplificado_do_RREO::TQr_REO_AnexoXIV_Demonstrativo_Simplificado_do_RREO(
    db::Database& banco, EdicaoRREO edicao, bool segundaEdicao)
    : LayoutFiscal(banco, kTituloAnexoXIV,
                   [] {
                       // The RGF header form (page number alone) over the
                       // report line of the RREO this statement belongs to.
                       DescricaoMoldura d = molduraRREO(QStringLiteral("LRF - Art. 48 - Anexo XIV"),
                                                        QStringLiteral("AXIV"), {}, NotaEncontrada::Acrescenta);
                       d.cabecalho = FormaFiscal::RGF;
                       d.linhaOrcamento = QStringLiteral("ORÇAMENTO FISCAL E DA SEGURIDADE SOCIAL");
                       d.rotuloPeriodo = kRotuloBimestreEspacado;
                       return d;
                   }()),
      plano_(planoAnexoXIV(segundaEdicao, edicao))
{
    documentName = segundaEdicao ? QStringLiteral("TQr_REO_AnexoXIV_Demonstrativo_Simplificado_do_RREO_10Ed")
                                 : QStringLiteral("TQr_REO_AnexoXIV_Demonstrativo_Simplificado_do_RREO");
    const double w = page.contentWidth();
    // Four equal columns share the width left by the caption. With w = 190 each is 23.5 wide, so
    // x(1) = 96, x(3) = 143 and x(5) = 190, the right edge.
    const double largura = (w - kDescricaoAnexoXIV) / 4;
    auto x = [&](int coluna) { return kDescricaoAnexoXIV + (coluna - 1) * largura; };
    const Font cab = sans(6, true);

    // The rows serve as a lookup table here, so the detail band takes no height for them.
    detail.height = 0;
    // Sections 1 to 6 go in this band and the rest in its child, which starts on a new page.
    Band& titulo = summary;
    titulo.name = QStringLiteral("ColumnHeaderBand1");
    Band& resumo = titulo.child();
    resumo.name = QStringLiteral("SummarylBand1");
    resumo.forceNewPage = true;

    Band* b = &titulo;
    double y = 1;
    b->text(w - 30, y, 30, 3.5, QStringLiteral("R$ 1,00"), sans(7, true), Qt::AlignRight);
    y += 4;
    int secaoAtual = 0;
    for (const LinhaPlanoXIV& linha : plano_) {
        if (linha.secao != secaoAtual) {
            // The first band gets its height only here, 5 below the cursor to hold the
            // "(Continua)" line. From then on b is the second band and y counts from its top.
            if (linha.secao == 7) {
                b->text(0, y + 1, w, 3.5, QStringLiteral("(Continua)"), sans(7), Qt::AlignRight);
                b->height = y + 5;
                b = &resumo;
                y = 0;
                b->text(0, y, w, 3.5, QStringLiteral("(Continuação)"), sans(7), Qt::AlignRight);
                y += 4;
            }
            secaoAtual = linha.secao;
            const Secao s = secao(secaoAtual);
            y += 1;
            b->frame(0, y, w, kCabecalho);
            b->text(1, y + 0.5, kDescricaoAnexoXIV - 2, kCabecalho - 1, s.titulo, sans(7, true)).wrapped();
            double topo = y;
            // A group caption takes the top 3 of the 8 and pushes the column captions down. With y
            // = 100 they start at 103.3 with a height of 4.7, against 100.3 and 7.7 without a
            // group.
            if (!s.grupo.isEmpty()) {
                b->text(x(3), y + 0.3, 2 * largura, 2.6, s.grupo, cab, Qt::AlignHCenter);
                b->line(x(3), y + 3, x(5), y + 3);
                topo = y + 3;
            }
            for (int c = 1; c <= 4; ++c) {
                const QString& legenda = s.colunas[std::size_t(c - 1)];
                if (legenda.isEmpty())
                    continue;
                // Under a group, the rules of columns 3 and 4 start below its caption so they do
                // not cut through it; the rule of column 2 keeps the full height.
                b->line(x(c), c >= 3 && !s.grupo.isEmpty() ? topo : y, x(c), y + kCabecalho);
                b->text(x(c) + 0.3, topo + 0.3, largura - 0.6, y + kCabecalho - topo - 0.3, legenda, cab,
                        Qt::AlignHCenter)
                    .wrapped();
            }
            y += kCabecalho;
        }
        // The expressions run after this loop has ended, so they capture a pointer to the element
        // in plano_ by value.
        const LinhaPlanoXIV* p = &linha;
        const Font f = sans(6.5, linha.negrito || linha.forma == FXIV::Titulo);
        b->expression(
             1, y + 0.2, kDescricaoAnexoXIV - 2, kLinhaAnexoXIV, [this, p] { return legenda(*p); }, f)
            .wrapped(false);
        auto coluna = [&](int c, std::function<QString()> fn) {
            b->expression(x(c), y + 0.2, largura - 1, kLinhaAnexoXIV, std::move(fn), sans(6.5, linha.negrito),
                          Qt::AlignRight);
        };
        // The form decides which of the four columns are filled; the others stay blank. The
        // printed column is also the VALOR number, so a Valor line reads VALOR04 although it shows
        // a single amount.
        switch (linha.forma) {
        case FXIV::Titulo:
            break;
        case FXIV::Valor:
            coluna(4, [this, p] { return valor(*p, 4, kMascaraAnexoXIV); });
            break;
        case FXIV::Resultado:
            coluna(2, [this, p] { return valor(*p, 2, kMascaraAnexoXIV); });
            coluna(3, [this, p] { return valor(*p, 3, kMascaraAnexoXIV); });
            // The row already carries the percentage: nothing is divided here, and just the sign
            // is added.
            coluna(4, [this, p] { return valor(*p, 4, kPercentualInteiro, QStringLiteral("%")); });
            break;
        case FXIV::Quatro:
            for (int c = 1; c <= 4; ++c)
                coluna(c, [this, p, c] { return valor(*p, c, kMascaraAnexoXIV); });
            break;
        case FXIV::Zeros:
            for (int c = 1; c <= 4; ++c)
                coluna(c, [] { return QStringLiteral("0,00"); });
            break;
        case FXIV::Minimo:
            coluna(2, [this, p] { return valor(*p, 2, kMascaraAnexoXIV); });
            // The minimum comes from the plan, so VALOR03 of such a row is not printed.
            coluna(3, [p] { return p->minimo; });
            coluna(4, [this, p] { return valor(*p, 4, kMascaraAnexoXIV); });
            break;
        case FXIV::SoMinimo:
            coluna(3, [p] { return p->minimo; });
            break;
        case FXIV::Apurado:
            coluna(3, [this, p] { return valor(*p, 3, kMascaraAnexoXIV); });
            coluna(4, [this, p] { return valor(*p, 4, kMascaraAnexoXIV); });
            break;
        case FXIV::Percentual:
            coluna(4, [this, p] { return valor(*p, 4, kPercentual, QStringLiteral("%")); });
            break;
        }
        y += kLinhaAnexoXIV;
    }
    y += 2;
    // The cursor is in the second band by now, so the closing lines follow section 12 there, and
    // the band's height is set once the note is placed.
    y = moldura.colocarLinhaSistema(resumo, y);
    resumo.height = moldura.colocarNota(resumo, y + 1);
    // The note grows downward: the signatures follow it in the child band.
    frame.addSignatureBlock(resumo.child(), 2);
}

// Clears first, so a second run does not use positions from earlier rows. With no row source the
// index stays empty. It keeps positions, not Row objects, so the rows must keep their order while
// printing.
void TQr_REO_AnexoXIV_Demonstrativo_Simplificado_do_RREO::reportStart()
{
    porReferencia_.clear();
    if (const RowSource* rs = rows()) {
        for (int i = 0; i < rs->rowCount(); ++i) {
            const Row r(rs, i);
            // Trimmed so that a padded reference still matches the plan's.
            porReferencia_.emplace(r[QStringLiteral("REFERENCIA1")].asString().trimmed(), i);
        }
    }
}

QString TQr_REO_AnexoXIV_Demonstrativo_Simplificado_do_RREO::legenda(const LinhaPlanoXIV& l) const
{
    // An empty reference skips the search: a row with a blank REFERENCIA1 is indexed under the
    // empty text and would otherwise lend its caption to this line.
    const auto it = l.referencia1.isEmpty() ? porReferencia_.end() : porReferencia_.find(l.referencia1);
    if (it == porReferencia_.end())
        return l.legenda;
    return Row(rows(), it->second)[QStringLiteral("DESC1")].asString();
}

// Reads the amount by column number, 2 giving VALOR02. When the reference has no row, the default
// Currency is formatted instead, and the suffix is still added.
QString TQr_REO_AnexoXIV_Demonstrativo_Simplificado_do_RREO::valor(const LinhaPlanoXIV& l, int coluna,
                                                                   const QString& mascara, const QString& sufixo) const
{
    Currency v;
    const auto it = porReferencia_.find(l.referencia1);
    if (it != porReferencia_.end())
        v = Row(rows(), it->second).currency(QStringLiteral("VALOR%1").arg(coluna, 2, 10, QLatin1Char('0')));
    return v.format(mascara) + sufixo;
}

} // namespace tavrin
