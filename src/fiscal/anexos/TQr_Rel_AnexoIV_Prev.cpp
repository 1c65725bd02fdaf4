/*
 * Lays out the pension statement, whose column captions change with each TIPO group. The edition's
 * table maps a TIPO to a GrupoAnexoIV; the constructor creates one fixed pool of caption boxes and
 * one row of value fields, and the group header's beforePrint looks up the row's TIPO and has
 * aplicar reshape those same elements. Since the groups share the elements, each one must set
 * again whatever the group before it changed. The two public classes only pick the edition and the
 * document name.
 */
#include "fiscal/anexos/TQr_Rel_AnexoIV_Prev.h"

#include <algorithm>

namespace tavrin {

using namespace report;

namespace {

constexpr double kTopo = 4.5;      // the plan caption's line above the caption boxes
constexpr double kCaixas = 12;     // height of the caption boxes
constexpr double kLinhaUnica = 5;  // one-value groups: the top line only
constexpr double kResultado = 1.5; // result groups: no caption
constexpr double kSubdivisao = 5;  // a split box: its caption, then the halves
// Size of the pool of caption boxes. The largest group is the first edition's expense table, with
// 11 cells plus the title box, 12 in all. aplicar ignores cells past the end of the pool, so a
// larger group needs a larger pool.
constexpr int kCelulas = 14;

// Counts from 1, as the visiveis lists do: 8 gives "VALOR08".
QString colunaAnexoIV(int i)
{
    return QStringLiteral("VALOR%1").arg(i, 2, 10, QLatin1Char('0'));
}

std::vector<int> todas(int n)
{
    std::vector<int> v;
    for (int i = 1; i <= n; ++i)
        v.push_back(i);
    return v;
}

// A group with caption boxes is 16.5 mm high: 4.5 for the plan line and 12 for the boxes. celulas
// is taken by value because the title box is inserted into it, while the caller reuses its own
// list for other groups.
GrupoAnexoIV comCaixas(const QString& plano, const QString& titulo, std::vector<CelulaCabecalhoIV> celulas,
                       std::vector<int> visiveis)
{
    GrupoAnexoIV g;
    g.altura = kTopo + kCaixas;
    g.plano = plano;
    // The column -1 tells aplicar to draw this box over the description column; it takes the full
    // 12 mm, level with the split boxes beside it.
    celulas.insert(celulas.begin(), {-1, -1, 0, kCaixas, titulo});
    g.celulas = std::move(celulas);
    g.visiveis = std::move(visiveis);
    return g;
}

// celulas stays empty, so aplicar hides every box and the header is just the line with the two
// captions. Callers pass the last column, 8 or 5, which lies under the right-hand caption.
GrupoAnexoIV umValor(const QString& esquerda, const QString& direita, int coluna)
{
    GrupoAnexoIV g;
    g.altura = kLinhaUnica;
    g.esquerda = esquerda;
    g.direita = direita;
    g.visiveis = {coluna};
    return g;
}

// With no captions the header is only a gap of the given height. The second edition passes 4
// columns, which hides its fifth value in these groups.
GrupoAnexoIV resultado(double altura, int colunas)
{
    GrupoAnexoIV g;
    g.altura = altura;
    g.visiveis = todas(colunas);
    return g;
}

std::map<QString, GrupoAnexoIV> primeiraEdicao(const QString& ano)
{
    const QString anterior = QString::number(ano.toInt() - 1);
    const QString ate = QStringLiteral("Até o Bimestre\n");
    // A split box keeps its caption in the top 5 mm and its parts in the 7 mm below. A cell that
    // starts at s needs the height r to end level with the unsplit boxes.
    const double s = kSubdivisao, r = kCaixas - kSubdivisao;
    const std::vector<CelulaCabecalhoIV> receitas{
        {0, 1, 0, kCaixas, QStringLiteral("PREVISÃO\nINICIAL")},
        {2, 3, 0, kCaixas, QStringLiteral("PREVISÃO ATUALIZADA")},
        {4, 7, 0, s, QStringLiteral("RECEITAS REALIZADAS")},
        {4, 5, s, r, ate + ano},
        {6, 7, s, r, ate + anterior},
    };
    const std::vector<CelulaCabecalhoIV> despesas{
        {0, 0, 0, kCaixas, QStringLiteral("DOTAÇÃO\nINICIAL")},
        {1, 1, 0, kCaixas, QStringLiteral("DOTAÇÃO\nATUALIZADA")},
        {2, 3, 0, s, QStringLiteral("DESPESAS EMPENHADAS")},
        {2, 2, s, r, ate + ano},
        {3, 3, s, r, ate + anterior},
        {4, 5, 0, s, QStringLiteral("DESPESAS LIQUIDADAS")},
        {4, 4, s, r, ate + ano},
        {5, 5, s, r, ate + anterior},
        {6, 7, 0, s, QStringLiteral("INSCRITAS EM RESTOS A\nPAGAR NÃO PROCESSADOS")},
        {6, 6, s, r, QStringLiteral("Em\n") + ano},
        {7, 7, s, r, QStringLiteral("Em\n") + anterior},
    };
    // Each year covers four value columns, and the group shows columns 4 and 8, so each amount
    // stands at the right end of its box.
    const std::vector<CelulaCabecalhoIV> bens{
        {0, 7, 0, s, QStringLiteral("PERÍODO DE\nREFERÊNCIA")},
        {0, 3, s, r, ano},
        {4, 7, s, r, anterior},
    };
    // Each revenue caption spans two value columns and only the right-hand one prints. Cells count
    // columns from 0 and visiveis from 1, so the box over 0 to 1 has its amount in VALOR02 and the
    // box over 6 to 7 in VALOR08.
    const std::vector<int> pares{2, 4, 6, 8};
    const QString receitasRPPS = QStringLiteral("RECEITAS PREVIDENCIÁRIAS - RPPS");
    const QString despesasRPPS = QStringLiteral("DESPESAS PREVIDENCIÁRIAS - RPPS");
    const QString previsao = QStringLiteral("PREVISÃO ORÇAMENTÁRIA");
    const QString aportes = QStringLiteral("APORTES REALIZADOS");
    return {
        {QStringLiteral("0001"), comCaixas(QStringLiteral("PLANO PREVIDENCIÁRIO"), receitasRPPS, receitas, pares)},
        {QStringLiteral("0002"), comCaixas({}, despesasRPPS, despesas, todas(8))},
        {QStringLiteral("0003"), resultado(kResultado, 8)},
        {QStringLiteral("0004"),
         umValor(QStringLiteral("RECURSOS RPPS ARRECADADOS EM EXERCÍCIOS ANTERIORES"), previsao, 8)},
        {QStringLiteral("0005"), umValor(QStringLiteral("RESERVA ORÇAMENTÁRIA DO RPPS"), previsao, 8)},
        {QStringLiteral("0006"),
         umValor(QStringLiteral("APORTES DE RECURSOS PARA O PLANO PREVIDENCIÁRIO DO RPPS"), aportes, 8)},
        {QStringLiteral("0007"), comCaixas({}, QStringLiteral("BENS E DIREITOS DO RPPS"), bens, {4, 8})},
        {QStringLiteral("0008"), comCaixas(QStringLiteral("PLANO FINANCEIRO"), receitasRPPS, receitas, pares)},
        {QStringLiteral("0009"), comCaixas({}, despesasRPPS, despesas, todas(8))},
        {QStringLiteral("0010"), resultado(kLinhaUnica, 8)},
        {QStringLiteral("0011"),
         umValor(QStringLiteral("APORTES DE RECURSOS PARA O PLANO FINANCEIRO DO RPPS"), aportes, 8)},
        {QStringLiteral("0012"), comCaixas({}, QStringLiteral("RECEITAS DA ADMINISTRAÇÃO - RPPS"), receitas, pares)},
        {QStringLiteral("0013"), comCaixas({}, QStringLiteral("DESPESAS DA ADMINISTRAÇÃO - RPPS"), despesas, todas(8))},
    };
}

// Takes no year, since none of this edition's captions prints one.
std::map<QString, GrupoAnexoIV> segundaEdicao()
{
    const std::vector<CelulaCabecalhoIV> receitas{
        {0, 0, 0, kCaixas, QStringLiteral("PREVISÃO\nATUALIZADA\n(a)")},
        {1, 4, 0, kCaixas, QStringLiteral("RECEITAS REALIZADAS\nAté o Bimestre\n(b)")},
    };
    const std::vector<CelulaCabecalhoIV> despesas{
        {0, 0, 0, kCaixas, QStringLiteral("DOTAÇÃO\nATUALIZADA\n(c)")},
        {1, 1, 0, kCaixas, QStringLiteral("DESPESAS EMPENHADAS\nAté o Bimestre\n(d)")},
        {2, 2, 0, kCaixas, QStringLiteral("DESPESAS LIQUIDADAS\nAté o Bimestre\n(e)")},
        {3, 3, 0, kCaixas, QStringLiteral("DESPESAS PAGAS\nAté o Bimestre\n(F)")},
        {4, 4, 0, kCaixas, QStringLiteral("INSCRITAS EM RESTOS\nA PAGAR NÃO PROCESSADOS\nNo Exercício\n(g)")},
    };
    // The received-revenue box covers cells 1 to 4, which are VALOR02 to VALOR05, and its amount
    // prints in the last of them.
    const std::vector<int> receitaVisivel{1, 5};
    const QString previsao = QStringLiteral("PREVISÃO ORÇAMENTÁRIA");
    const QString aportes = QStringLiteral("APORTES REALIZADOS");
    std::map<QString, GrupoAnexoIV> g{
        {QStringLiteral("0001"), comCaixas(QStringLiteral("FUNDO EM CAPITALIZAÇÃO (PLANO PREVIDENCIÁRIO)"),
                                           QStringLiteral("RECEITAS PREVIDENCIÁRIAS - RPPS (FUNDO EM CAPITALIZAÇÃO)"),
                                           receitas, receitaVisivel)},
        {QStringLiteral("0002"),
         comCaixas({}, QStringLiteral("DESPESAS PREVIDENCIÁRIAS - RPPS (FUNDO EM CAPITALIZAÇÃO)"), despesas, todas(5))},
        {QStringLiteral("0004"),
         umValor(QStringLiteral("RECURSOS RPPS ARRECADADOS EM EXERCÍCIOS ANTERIORES"), previsao, 5)},
        {QStringLiteral("0005"), umValor(QStringLiteral("RESERVA ORÇAMENTÁRIA DO RPPS"), previsao, 5)},
        {QStringLiteral("0006"),
         umValor(QStringLiteral("APORTES DE RECURSOS PARA O FUNDO EM CAPITALIZAÇÃO DO RPPS"), aportes, 5)},
        {QStringLiteral("0007"),
         umValor(QStringLiteral("BENS E DIREITOS DO RPPS (FUNDO EM CAPITALIZAÇÃO)"), QStringLiteral("SALDO ATUAL"), 5)},
        {QStringLiteral("0008"),
         comCaixas(QStringLiteral("FUNDO EM REPARTIÇÃO (PLANO FINANCEIRO)"),
                   QStringLiteral("RECEITAS PREVIDENCIÁRIAS - RPPS (FUNDO EM REPARTIÇÃO)"), receitas, receitaVisivel)},
        {QStringLiteral("0009"),
         comCaixas({}, QStringLiteral("DESPESAS PREVIDENCIÁRIAS - RPPS (FUNDO EM REPARTIÇÃO)"), despesas, todas(5))},
        {QStringLiteral("0011"),
         umValor(QStringLiteral("APORTES DE RECURSOS PARA O FUNDO EM REPARTIÇÃO DO RPPS"), aportes, 5)},
        {QStringLiteral("0012"),
         comCaixas(QStringLiteral("ADMINISTRAÇÃO DO REGIME PRÓPRIO DE PREVIDÊNCIA DOS SERVIDORES - RPPS"),
                   QStringLiteral("RECEITAS DA ADMINISTRAÇÃO - RPPS"), receitas, receitaVisivel)},
        {QStringLiteral("0013"), comCaixas({}, QStringLiteral("DESPESAS DA ADMINISTRAÇÃO - RPPS"), despesas, todas(5))},
        {QStringLiteral("0015"),
         comCaixas(QStringLiteral("BENEFÍCIOS PREVIDENCIÁRIOS MANTIDOS PELO TESOURO"),
                   QStringLiteral("TESOURORECEITAS PREVIDENCIÁRIAS (BENEFÍCIOS MANTIDOS PELO TESOURO)"), receitas,
                   receitaVisivel)},
        {QStringLiteral("0016"),
         comCaixas({}, QStringLiteral("DESPESAS PREVIDENCIÁRIAS (BENEFÍCIOS MANTIDOS PELO TESOURO)"), despesas,
                   todas(5))},
    };
    // The table above has no entry for these four, so the subscript creates each one before the
    // assignment fills it.
    for (const char* tipo : {"0003", "0010", "0014", "0017"})
        g[QString::fromLatin1(tipo)] = resultado(kResultado, 4);
    return g;
}

// The years are compared as text, which matches their numeric order only while exercicio has four
// digits: "2020" sorts after "2019".
DescricaoMoldura descricaoAnexoIV(bool segundaEdicao, const QString& exercicio)
{
    // The first edition's note starts from F2 only after 2019; a stored
    // note replaces the fixed text.
    const bool f2 = segundaEdicao || exercicio > u"2019";
    DescricaoMoldura d = molduraRREO(QStringLiteral("RREO - ANEXO IV (LRF, art. 53, inciso II)"), QStringLiteral("AIV"),
                                     f2 ? kNotaF2 : QString(), NotaEncontrada::Substitui);
    // These two assignments replace what molduraRREO put in the description, so they must follow
    // that call.
    d.linhaRelatorio = QStringLiteral("Relatório resumido da execução orçamentária");
    d.linhaOrcamento = kOrcamentosFiscalMinuscula;
    return d;
}

} // namespace

// Being static, this can run in the constructor's initializer list before the other members are
// ready. A parameter named segundaEdicao would hide the function called below. The second
// edition's table does not depend on exercicio.
std::map<QString, GrupoAnexoIV> LayoutAnexoIV::grupos(bool segunda, const QString& exercicio)
{
    return segunda ? segundaEdicao() : primeiraEdicao(exercicio);
}

LayoutAnexoIV::LayoutAnexoIV(db::Database& banco, bool segunda, const QString& exercicio)
    : LayoutFiscal(banco, kTituloAnexoIVRPPS, descricaoAnexoIV(segunda, exercicio), PageSetup::a4Landscape()),
      colunas_(segunda ? 5 : 8),
      grupos_(grupos(segunda, exercicio))
{
    const double w = page.contentWidth();
    // The value columns have fixed widths and the description takes the rest. Five columns of 36
    // mm use 180 and eight of 24 use 192, so descriptions get 12 mm less in the first edition.
    larguraColuna_ = segunda ? 36 : 24;
    larguraDescricao_ = w - colunas_ * larguraColuna_;
    const Font cab = sans(5.5, true);

    // A single header band serves all the TIPO groups. Its texts start empty and are filled by
    // aplicar through the pointers kept here, so these elements must stay in the band as long as
    // the layout is in use.
    Group& grupo = addGroup(QStringLiteral("TIPO"));
    grupo.header.name = QStringLiteral("QRGroup1");
    Band& h = grupo.header;
    plano_ = &h.text(0, 0.3, w, 4, {}, sans(7, true), Qt::AlignHCenter);
    esquerda_ = &h.text(1, 0.5, larguraDescricao_ + 3 * larguraColuna_, 4, {}, sans(6.5, true));
    direita_ = &h.text(w - 2 * larguraColuna_, 0.5, 2 * larguraColuna_ - 1, 4, {}, sans(6.5, true), Qt::AlignRight);
    // A frame and its text share the same index in caixas_ and textos_, which aplicar relies on.
    // The 1 mm size lasts only until a group sets the real rectangle.
    for (int i = 0; i < kCelulas; ++i) {
        caixas_.push_back(&h.frame(0, 0, 1, 1));
        textos_.push_back(&h.text(0, 0, 1, 1, {}, cab, Qt::AlignHCenter | Qt::AlignVCenter));
        textos_.back()->wrapped();
    }
    // find is used because a subscript would insert an empty group for an unknown TIPO, and
    // aplying that would give the header zero height and hide every value column. The keys are
    // exact codes, so the TIPO is trimmed first.
    h.beforePrint = [this](Band&) {
        const auto it = grupos_.find(row()[QStringLiteral("TIPO")].asString().trimmed());
        if (it != grupos_.end())
            aplicar(it->second);
    };

    detail.height = 3.5;
    detail.field(1, 0.3, larguraDescricao_ - 2, 3.2, QStringLiteral("DESC1"), {}, sans(6));
    // Pushed in column order, so valores_[0] is VALOR01; aplicar depends on this when it shows or
    // hides columns.
    for (int i = 1; i <= colunas_; ++i)
        valores_.push_back(&detail.field(larguraDescricao_ + (i - 1) * larguraColuna_, 0.3, larguraColuna_ - 1, 3.2,
                                         colunaAnexoIV(i), report::kMascaraMoeda, sans(6), Qt::AlignRight));
    detail.line(0, 3.5, w, 3.5, 0.1);

    Band& b = summary;
    b.name = QStringLiteral("QRBand1");
    const double y = moldura.colocarLinhaSistema(b, 2);
    b.height = moldura.colocarNota(b, y + 1);
    Band& c = b.child();
    c.name = QStringLiteral("QRChildBand1");
    frame.addSignatureBlock(c, 4);
}

void LayoutAnexoIV::aplicar(const GrupoAnexoIV& g)
{
    // Takes the first group of the layout, so the TIPO group must stay the first one added.
    Band& h = groups().front().header;
    h.height = g.altura;
    plano_->text = g.plano;
    esquerda_->text = g.esquerda;
    direita_->text = g.direita;
    const double topo = g.celulas.empty() ? 0 : kTopo;
    // Walks the whole pool and not just the group's cells, so that boxes left over from a larger
    // group are hidden. A hidden box keeps its old text and place, which the next group to use it
    // overwrites.
    for (std::size_t i = 0; i < textos_.size(); ++i) {
        const bool usada = i < g.celulas.size();
        textos_[i]->visible = caixas_[i]->visible = usada;
        if (!usada)
            continue;
        const CelulaCabecalhoIV& c = g.celulas[i];
        // With 24 mm columns, the cell {4, 7, 0, 5} starts 96 mm after the description, is 96 wide
        // and sits at y 4.5. Its left half {4, 5, 5, 7} starts at the same x, is 48 wide and runs
        // from 9.5 to 16.5, the bottom of the header.
        const double x = c.c0 < 0 ? 0 : larguraDescricao_ + c.c0 * larguraColuna_;
        const double largura = c.c0 < 0 ? larguraDescricao_ : (c.c1 - c.c0 + 1) * larguraColuna_;
        const QRectF r(x, topo + c.y, largura, c.h);
        caixas_[i]->rect = r;
        textos_[i]->rect = r.adjusted(0.5, 0.3, -0.5, -0.3);
        textos_[i]->text = c.texto;
    }
    // The detail fields are changed from the group header, before the group's rows print. The i +
    // 1 turns the index into the column number: {2, 4, 6, 8} shows indexes 1, 3, 5 and 7.
    for (int i = 0; i < colunas_; ++i)
        valores_[std::size_t(i)]->visible = std::find(g.visiveis.begin(), g.visiveis.end(), i + 1) != g.visiveis.end();
}

TQr_Rel_AnexoIV_Prev::TQr_Rel_AnexoIV_Prev(db::Database& banco, const QString& exercicio)
    : LayoutAnexoIV(banco, false, exercicio)
{
    documentName = QStringLiteral("TQr_Rel_AnexoIV_Prev");
}

// Nothing here compares exercicio with the edition, so the caller must choose the class that suits
// the year.
TQr_Rel_AnexoIV_Prev_11ED::TQr_Rel_AnexoIV_Prev_11ED(db::Database& banco, const QString& exercicio)
    : LayoutAnexoIV(banco, true, exercicio)
{
    documentName = QStringLiteral("TQr_Rel_AnexoIV_Prev_11ED");
}

} // namespace tavrin
