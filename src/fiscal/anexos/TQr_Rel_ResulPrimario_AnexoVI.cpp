/*
 * Prints the primary and nominal result statement from rows of TBREL_CONTABIL. The constructor
 * builds the header and detail elements once, and the beforePrint hooks then reshape them as rows
 * arrive. When TIPO changes, its number selects an entry of a fixed table, and aplicarCabecalho
 * writes that entry's captions, rules, height and shade into the elements held in e_. Header and
 * detail derive their column positions from the same arithmetic, so a width changed in one must
 * change in the other. The exercise year is read from the frame at print time, and both the
 * caption placeholders and the choice of shaded rows depend on it.
 */
#include "fiscal/anexos/TQr_Rel_ResulPrimario_AnexoVI.h"

#include "fiscal/anexos/CabecalhoRREO.h"
#include "fiscal/anexos/MolduraAnexo.h"
#include "report/DbRowSources.h"

#include <map>

namespace tavrin {

using namespace report;

namespace {

// The placeholder stays in the table and is replaced by legendaAnexoVI when a header prints, so
// one static table serves every exercise year.
const QString kAteBimestreAno = QStringLiteral("Até o Bimestre/ {ano}");

// The columns: the description, then seven amounts.
constexpr double kColuna = 25;
constexpr double kLinhaCab = 3.2;
// Heights of the header bands in mm (66, 15, 40, 46 and 92 screen points).
constexpr double kAltaReceita = 17.5, kEspaco = 4, kMeta = 10.6, kJuros = 12.2, kAbaixo = 24.3;

// Turns a zero-based index into a one-based field name padded to two digits: 0 gives VALOR01 and 6
// gives VALOR07.
QString colunaAnexoVI(int i)
{
    return QStringLiteral("VALOR%1").arg(i + 1, 2, 10, QLatin1Char('0'));
}

// Entries are created by the map's operator[], so whatever is not assigned here keeps the struct's
// defaults: shaded, no rules, empty captions and height 0. A new entry must therefore set altura,
// or its header gets no height.
std::map<int, CabecalhoAnexoVI> montarCabecalhos()
{
    std::map<int, CabecalhoAnexoVI> t;
    CabecalhoAnexoVI& receitas = t[1];
    receitas.descricao = QStringLiteral("RECEITAS PRIMÁRIAS");
    receitas.coluna1 = {QStringLiteral("PREVISÃO"), QStringLiteral("ATUALIZADA")};
    receitas.topo = kAteBimestreAno;
    receitas.centro = {QStringLiteral("RECEITAS REALIZADAS"), QStringLiteral("(A)")};
    receitas.moldura = receitas.regra12 = receitas.sobTopo = true;
    receitas.altura = kAltaReceita;

    CabecalhoAnexoVI& despesas = t[2];
    despesas.descricao = QStringLiteral("DESPESAS PRIMÁRIAS");
    despesas.coluna1 = {QStringLiteral("DOTAÇÃO"), QStringLiteral("ATUALIZADA")};
    despesas.topo = kAteBimestreAno;
    // Index i stands over column i + 2, so these four lists cover columns 2 to 5. The inner lists
    // may differ in length; aplicarCabecalho blanks the lines a list lacks.
    despesas.colunas = {
        QStringList{QStringLiteral("DESPESAS"), QStringLiteral("EMPENHADAS")},
        QStringList{QStringLiteral("DESPESAS"), QStringLiteral("LIQUIDADAS")},
        QStringList{QStringLiteral("DESPESAS"), QStringLiteral("PAGAS"), QStringLiteral("(A)")},
        QStringList{QStringLiteral("RESTOS A PAGAR"), QStringLiteral("PROCESSADOS"), QStringLiteral("PAGOS")}};
    // These two lines span columns 6 and 7 above the rule at 12 mm, and coluna6 and coluna7 stand
    // below it, which gives a two-level caption.
    despesas.colunas67 = {QStringLiteral("RESTOS A PAGAR"), QStringLiteral("NÃO PROCESSADOS")};
    despesas.coluna6 = QStringLiteral("LIQUIDADOS");
    despesas.coluna7 = QStringLiteral("PAGOS");
    despesas.todas = true;
    despesas.altura = kAltaReceita;

    // The single result lines: a blank white spacer.
    for (int tipo : {3, 6, 10}) {
        CabecalhoAnexoVI& c = t[tipo];
        // Shading is on by default, so it has to be switched off here for the band to come out as
        // an empty gap.
        c.sombreado = false;
        c.altura = kEspaco;
    }

    // For headers with a single caption over the amounts: with only moldura set, the one vertical
    // rule drawn is the one after the description.
    const auto meta = [&](int tipo, const QString& descricao, const QString& topo) {
        CabecalhoAnexoVI& c = t[tipo];
        c.descricao = descricao;
        c.topo = topo;
        c.moldura = true;
        c.altura = kMeta;
    };
    meta(4, QStringLiteral("META FISCAL PARA O RESULTADO PRIMÁRIO"), QStringLiteral("VALOR CORRENTE"));
    meta(7, QStringLiteral("META FISCAL PARA O RESULTADO NOMINAL"), QStringLiteral("VALOR CORRENTE"));
    meta(9, QStringLiteral("AJUSTE METODOLÓGICO"), QStringLiteral("Até o Bimestre {bimestre}"));
    meta(11, QStringLiteral("INFORMAÇÕES ADICIONAIS"), QStringLiteral("PREVISÃO ORÇAMENTÁRIA"));

    CabecalhoAnexoVI& juros = t[5];
    juros.descricao = QStringLiteral("JUROS NOMINAIS");
    juros.topo = kAteBimestreAno;
    // Only the first of the two centred lines is given; the second is cleared when the header is
    // applied.
    juros.centro = {QStringLiteral("VALOR INCORRIDO")};
    juros.moldura = juros.sobTopo = juros.topoColuna1 = true;
    juros.altura = kJuros;

    CabecalhoAnexoVI& abaixo = t[8];
    abaixo.descricao = QStringLiteral("CÁLCULO DO RESULTADO NOMINAL   -   ABAIXO DA LINHA");
    abaixo.topo = QStringLiteral("SALDO");
    // Index 2 is column 4, whose right edge is the rule regra45 turns on. The other three lists
    // stay empty, so columns 2, 3 and 5 carry no caption of their own.
    abaixo.colunas[2] = {QStringLiteral("Em 31/Dez/{anoAnterior}"), QStringLiteral("(A)")};
    abaixo.colunas67 = {QStringLiteral("Até o {ano}"), QStringLiteral("(B)")};
    abaixo.moldura = abaixo.regra45 = abaixo.sobTopo = abaixo.topoColuna1 = true;
    abaixo.altura = kAbaixo;
    return t;
}

} // namespace

// The order matters beyond the reading sequence: a header belongs to a run of equal TIPO, so rows
// of one TIPO that were not adjacent would print that header more than once.
std::shared_ptr<MemoryRowSource> consultaAnexoVI(db::Database& banco, const QString& cpf)
{
    return queryRows(banco,
                     QStringLiteral("select * from TBREL_CONTABIL where RELATORIO = :relatorio and OPERADOR = "
                                    ":operador order by SEQUENCIA"),
                     {{"relatorio", kRelatorioAnexoVI}, {"operador", cpf}});
}

// The table is built on the first call and kept for the rest of the run. The caller receives a
// copy, so changing the result cannot alter the table.
std::optional<CabecalhoAnexoVI> cabecalhoAnexoVI(int tipo)
{
    static const std::map<int, CabecalhoAnexoVI> tabela = montarCabecalhos();
    const auto it = tabela.find(tipo);
    if (it == tabela.end())
        return std::nullopt;
    return it->second;
}

// The comparison is made on whole texts, so the numerals must match REFERENCIA1 exactly. The last
// two numerals move with the edition: XXXIX is shaded from 2019 on but not in 2018.
QStringList linhasSombreadasAnexoVI(const QString& ano)
{
    const QStringList comuns{QStringLiteral("XII"), QStringLiteral("XXIII"), QStringLiteral("XXIV"),
                             QStringLiteral("XXVII"), QStringLiteral("XXXII")};
    if (ano == u"2018")
        return comuns + QStringList{QStringLiteral("XXXVI"), QStringLiteral("XXXVII")};
    if (ano == u"2019")
        return comuns + QStringList{QStringLiteral("XXXVIII"), QStringLiteral("XXXIX")};
    // A text comparison: every exercise from 2020 on.
    if (ano >= QLatin1String("2020"))
        return comuns + QStringList{QStringLiteral("XXXIX"), QStringLiteral("XL")};
    // Reached for years such as "2017" and for an empty year; no row is shaded then.
    return {};
}

// With ano "2023" and bmFim "122023", "Em 31/Dez/{anoAnterior}" becomes "Em 31/Dez/2022" and "Até
// o Bimestre {bimestre}" becomes "Até o Bimestre 12/2023". The closing brace keeps {ano} from
// matching inside {anoAnterior}, so the order of the replacements is free. A year that is not a
// number counts as 0 and gives -1 as the previous year.
QString legendaAnexoVI(const QString& modelo, const QString& ano, const QString& bmFim)
{
    QString t = modelo;
    t.replace(QStringLiteral("{anoAnterior}"), QString::number(ano.toInt() - 1));
    t.replace(QStringLiteral("{ano}"), ano);
    t.replace(QStringLiteral("{bimestre}"), bmFim.left(2) + u'/' + bmFim.mid(2, 4));
    return t;
}

TQr_Rel_ResulPrimario_AnexoVI::TQr_Rel_ResulPrimario_AnexoVI(db::Database& banco, const QString& bmFim)
    : LayoutFiscal(
          banco, kTituloAnexoVI,
          [] {
              DescricaoMoldura d = molduraRREO(QStringLiteral("RREO – ANEXO VI (LRF, art 53, inciso III)"),
                                               QStringLiteral("AVI"), {}, NotaEncontrada::Substitui);
              d.linhaRelatorio = QStringLiteral("Relatório resumido da execução orçamentária");
              d.linhaOrcamento = kOrcamentosFiscalMinuscula;
              return d;
          }(),
          PageSetup::a4Landscape()),
      bmFim_(bmFim)
{
    documentName = QStringLiteral("TQr_Rel_ResulPrimario_AnexoVI");
    const double w = page.contentWidth();
    pageHeader.text(w - 40, moldura.baseCabecalho() - 5, 40, 3.5, QStringLiteral("Em reais"), sans(7), Qt::AlignRight);
    // Has to run before anything prints, because it fills the pointers in e_ that aplicarCabecalho
    // dereferences without a check.
    montarCabecalhoGrupo();
    montarDetalhe();

    Band& s = summary;
    s.name = QStringLiteral("QRBand1");
    double y = moldura.colocarLinhaSistema(s, 1);
    s.height = moldura.colocarNota(s, y);
    Band& c = s.child();
    c.name = QStringLiteral("QRChildBand1");
    frame.addSignatureBlock(c, 4);
}

// Creates every element any TIPO may need, with empty text, and keeps their addresses in e_. The
// centred lines share their space with colunas and colunas67, so a table entry must fill one set
// or the other, or the texts would print over each other.
void TQr_Rel_ResulPrimario_AnexoVI::montarCabecalhoGrupo()
{
    const double w = page.contentWidth();
    const double descricao = w - 7 * kColuna;
    // Left edge of a one-based column. With a content width of 277 mm the description takes 277 -
    // 175 = 102, so column 1 starts at 102 and column 2 at 127; x(8) would be the right margin.
    const auto x = [descricao](int coluna) { return descricao + (coluna - 1) * kColuna; };
    const Font cab = sans(6.5, true);
    Group& g = addGroup(QStringLiteral("TIPO"));
    Band& b = g.header;
    b.name = QStringLiteral("QRGroup1");
    e_.descricao = &b.text(1, 0, descricao - 2, 3.6, {}, sans(7, true), Qt::AlignHCenter);
    e_.topo = &b.text(x(2), 0.6, 6 * kColuna, kLinhaCab, {}, cab, Qt::AlignHCenter);
    for (int k = 0; k < 2; ++k) {
        const double y = 5.2 + kLinhaCab * k;
        e_.coluna1[std::size_t(k)] = &b.text(x(1), y, kColuna, kLinhaCab, {}, cab, Qt::AlignHCenter);
        e_.centro[std::size_t(k)] = &b.text(x(2), y, 6 * kColuna, kLinhaCab, {}, cab, Qt::AlignHCenter);
        e_.colunas67[std::size_t(k)] = &b.text(x(6), y, 2 * kColuna, kLinhaCab, {}, cab, Qt::AlignHCenter);
    }
    for (int c = 0; c < 4; ++c)
        for (int k = 0; k < 3; ++k)
            e_.colunas[std::size_t(c)][std::size_t(k)] =
                &b.text(x(c + 2), 5.2 + kLinhaCab * k, kColuna, kLinhaCab, {}, cab, Qt::AlignHCenter);
    e_.coluna6 = &b.text(x(6), 12.4, kColuna, kLinhaCab, {}, cab, Qt::AlignHCenter);
    e_.coluna7 = &b.text(x(7), 12.4, kColuna, kLinhaCab, {}, cab, Qt::AlignHCenter);
    // Index 0 is the rule after the description and index c - 1 the left edge of column c, so
    // index 4 divides columns 4 and 5. The length of 1 is provisional and is replaced for each
    // header.
    e_.verticais[0] = &b.line(descricao, 0, descricao, 1);
    for (int c = 2; c <= 7; ++c)
        e_.verticais[std::size_t(c - 1)] = &b.line(x(c), 0, x(c), 1);
    e_.sobTopo = &b.line(x(2), 4.5, w, 4.5);
    e_.sob67 = &b.line(x(6), 12, w, 12);
    e_.topoColuna1 = &b.line(x(1), 0, x(2), 0);
    b.beforePrint = [this](Band& band) {
        bool ok = false;
        // "01" converts to 1, so leading zeros do not matter; text that is not a number leaves ok
        // false and counts as outside the table.
        const int tipo = row()[QStringLiteral("TIPO")].asString().trimmed().toInt(&ok);
        // A TIPO outside the table keeps the header the previous group left.
        if (const auto c = ok ? cabecalhoAnexoVI(tipo) : std::nullopt)
            aplicarCabecalho(band, *c);
    };
}

// Assigns every caption and every rule's visibility, including the empty ones, because the
// elements are reused and would otherwise still show the previous group's content.
void TQr_Rel_ResulPrimario_AnexoVI::aplicarCabecalho(Band& b, const CabecalhoAnexoVI& c)
{
    const QString ano = moldura.exercicio();
    const auto legenda = [&](const QString& t) { return legendaAnexoVI(t, ano, bmFim_); };
    const auto linha = [&](const QStringList& l, int k) { return k < l.size() ? legenda(l[k]) : QString(); };
    b.height = c.altura;
    b.background = c.sombreado ? corDestaqueRREO() : QColor(Qt::white);
    e_.descricao->text = c.descricao;
    // Centres the 3.6 mm text box: a height of 17.5 gives a top of 6.95 and a height of 4 gives
    // 0.2. The lower bound keeps the text from starting above a band shorter than the box.
    e_.descricao->rect.moveTop(std::max(0.0, c.altura / 2 - 1.8));
    e_.topo->text = legenda(c.topo);
    e_.coluna6->text = legenda(c.coluna6);
    e_.coluna7->text = legenda(c.coluna7);
    for (int k = 0; k < 2; ++k) {
        e_.coluna1[std::size_t(k)]->text = linha(c.coluna1, k);
        e_.centro[std::size_t(k)]->text = linha(c.centro, k);
        e_.colunas67[std::size_t(k)]->text = linha(c.colunas67, k);
    }
    for (std::size_t i = 0; i < 4; ++i)
        for (int k = 0; k < 3; ++k)
            e_.colunas[i][std::size_t(k)]->text = linha(c.colunas[i], k);
    for (std::size_t i = 0; i < e_.verticais.size(); ++i) {
        Element* v = e_.verticais[i];
        // Rules between the columns under a top span start below it.
        v->rect.setTop(i >= 2 && !c.topo.isEmpty() ? 4.5 : 0);
        v->rect.setBottom(c.altura);
        v->visible = c.todas || (i == 0 && c.moldura) || (i == 1 && c.regra12) || (i == 4 && c.regra45);
    }
    e_.sobTopo->visible = c.todas || c.sobTopo;
    e_.sob67->visible = c.todas;
    e_.topoColuna1->visible = c.topoColuna1;
}

void TQr_Rel_ResulPrimario_AnexoVI::montarDetalhe()
{
    const double w = page.contentWidth();
    // Must give the same width as in montarCabecalhoGrupo, or the amounts would not stand under
    // their captions.
    const double descricao = w - 7 * kColuna;
    Band& d = detail;
    d.name = QStringLiteral("DetailBand1");
    d.height = 3.8;
    const Font fonte = sans(6.5);
    // A long caption wraps and the row grows; the leading blanks that
    // indent it are kept as non-breaking ones so the wrap does not drop them.
    d.expression(
         1, 0.3, descricao - 2, 3.4,
         [this] {
             QString t = row()[QStringLiteral("DESC1")].asString();
             for (int i = 0; i < t.size() && t[i] == u' '; ++i)
                 t[i] = QChar(0x00A0);
             return t;
         },
         fonte)
        .wrapped();
    for (int i = 0; i < 7; ++i) {
        const double x = descricao + i * kColuna;
        d.line(x, 0, x, d.height, 0.1);
        d.field(x + 0.5, 0.3, kColuna - 1, 3.4, colunaAnexoVI(i), report::kMascaraMoeda, fonte, Qt::AlignRight);
    }
    d.line(0, 0, w, 0, 0.1);
    d.beforePrint = [this](Band& band) {
        const QString ref = row()[QStringLiteral("REFERENCIA1")].asString().trimmed();
        // White is assigned explicitly because the band is reused; without it the shade of a total
        // would carry over to the rows after it.
        band.background =
            linhasSombreadasAnexoVI(moldura.exercicio()).contains(ref) ? corDestaqueRREO() : QColor(Qt::white);
    };
}

} // namespace tavrin
