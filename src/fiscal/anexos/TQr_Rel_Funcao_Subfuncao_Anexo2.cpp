/*
 * Lays out a landscape budget statement by function and subfunction, with eleven amount columns,
 * and queries its rows. ColunasAnexoII draws the titles and the detail fields, loads the
 * code-to-name tables, and chooses the caption, rule and highlight of a row. The report's
 * constructor keeps a copy of that object in the detail band's beforePrint, which writes the
 * caption into descricao_, where the description's expression picks it up. The first-line flag is
 * reset by reportStart, so the object can print again.
 */
#include "fiscal/anexos/TQr_Rel_Funcao_Subfuncao_Anexo2.h"

#include "db/Query.h"
#include "fiscal/anexos/AnexoII_FuncaoSubfuncao.h"
#include "fiscal/anexos/CabecalhoRREO.h"
#include "report/DbRowSources.h"

namespace tavrin {

using namespace report;

namespace {

// Counts from 0, one less than the field's number: colunaAnexoII(7) is VALOR08.
QString colunaAnexoII(int i)
{
    return QStringLiteral("VALOR%1").arg(i + 1, 2, 10, QLatin1Char('0'));
}

// Widths in mm: 69 + 11 x 18.9 = 276.9 of the 297 mm of a landscape A4, so widening a column takes
// room from the margins or from the description.
constexpr double kDescricao = 69, kColuna = 18.9;

} // namespace

QHash<QString, QString> registroCodigos(db::Database& banco, const QString& sql, const db::Params& parametros)
{
    QHash<QString, QString> r;
    db::Query q(banco);
    q.setSql(sql);
    q.bind(parametros);
    q.open();
    // Codes are trimmed here and again on the rows, so padded values still meet. A code that
    // appears twice keeps the last description read.
    for (; !q.eof(); q.next())
        r.insert(q.field(0).asString().trimmed(), q.field(1).asString().trimmed());
    return r;
}

void ColunasAnexoII::cabecalho(Band& h, double largura, double y, const QString& primeiraColuna)
{
    constexpr double descricao = kDescricao, col = kColuna;
    h.height = y + 16;
    h.frame(0, y, largura, 16);
    const Font cab = sans(5.5, true);
    h.text(1, y + 6, descricao - 2, 4, primeiraColuna, sans(6.5, true), Qt::AlignHCenter);
    const QStringList titulos[] = {
        {QStringLiteral("DOTAÇÃO"), QStringLiteral("INICIAL")},
        {QStringLiteral("DOTAÇÃO"), QStringLiteral("ATUALIZADA"), QStringLiteral("(a)")},
        {QStringLiteral("No Bimestre")},
        {QStringLiteral("Até o Bimestre"), QStringLiteral("(b)")},
        {QStringLiteral("%"), QStringLiteral("(b/total b)")},
        {QStringLiteral("SALDO"), QStringLiteral("(c)=(a-b)")},
        {QStringLiteral("No Bimestre")},
        {QStringLiteral("Até o Bimestre"), QStringLiteral("(d)")},
        {QStringLiteral("%"), QStringLiteral("(d/total d)")},
        {QStringLiteral("SALDO"), QStringLiteral("(e)=(a-d)")},
        {QStringLiteral("INSCRITOS"), QStringLiteral("EM RESTOS"), QStringLiteral("A PAGAR NÃO"),
         QStringLiteral("PROCESSADOS"), QStringLiteral("(f)")},
    };
    for (int i = 0; i < 11; ++i) {
        // Columns 2 to 9 sit under a shared caption and start lower. The last column's five lines
        // start at 1.5 and end at 1.5 + 5 x 2.8 = 15.5, just inside the 16 mm box.
        const bool agrupada = i >= 2 && i <= 9;
        for (int k = 0; k < titulos[i].size(); ++k)
            h.text(descricao + i * col, (agrupada ? y + 6.5 : y + 1.5) + 2.8 * k, col, 2.8, titulos[i][k], cab,
                   Qt::AlignHCenter);
    }
    h.text(descricao + 2 * col, y + 1, 4 * col, 3, QStringLiteral("DESPESAS EMPENHADAS"), cab, Qt::AlignHCenter);
    h.text(descricao + 6 * col, y + 1, 4 * col, 3, QStringLiteral("DESPESAS LIQUIDADAS"), cab, Qt::AlignHCenter);
    h.line(descricao + 2 * col, y + 4.5, descricao + 10 * col, y + 4.5);
    // Rules at columns 2, 6 and 10 run the full height because they bound the two shared captions;
    // those between start under the horizontal line at 4.5.
    for (int i = 0; i < 11; ++i)
        h.line(descricao + i * col, i >= 3 && i <= 9 && i != 6 ? y + 4.5 : y, descricao + i * col, y + 16);
}

// Keeps a reference to descricao and the addresses of layout and totais inside the expressions,
// which read them at print time; all three must outlive the printing.
ColunasAnexoII::ColunasAnexoII(db::Database& banco, Band& d, const Report& layout, const QString& descricao,
                               const ValoresAnexoII& totais)
    : funcoes_(registroCodigos(banco, QStringLiteral("select CODIGO, DESCR from TBFUNCAO"))),
      subfuncoes_(registroCodigos(banco, QStringLiteral("select CODIGO, DESCR from TBSUBFUNCAO")))
{
    constexpr double col = kColuna;
    d.height = 4;
    regua_ = &d.line(0, 0, layout.page.contentWidth(), 0, 0.1);
    // Captured by reference so that the text set for the current row is the one printed.
    textos_.push_back(&d.expression(
        1, 0.4, kDescricao - 2, 3.4, [&descricao] { return descricao; }, sans(5.5)));
    // i is the position on the page and campo the index of the amount; they part ways after column
    // 3, because the computed columns have no field of their own.
    auto valor = [&](int i, int campo) {
        textos_.push_back(&d.field(kDescricao + i * col, 0.4, col - 0.8, 3.4, colunaAnexoII(campo),
                                   report::kMascaraMoeda, sans(5.5), Qt::AlignRight));
    };
    auto calculada = [&](int i, std::function<QString()> f) {
        textos_.push_back(
            &d.expression(kDescricao + i * col, 0.4, col - 0.8, 3.4, std::move(f), sans(5.5), Qt::AlignRight));
    };
    const Report* rel = &layout;
    const ValoresAnexoII* t = &totais;
    valor(0, 0);
    valor(1, 1);
    valor(2, 2);
    valor(3, 3);
    // Share of this row's VALOR04 in the total of the whole statement, so the totals have to be
    // known before the first line prints.
    calculada(4, [rel, t] {
        return percentualAnexo(rel->row().currency(colunaAnexoII(3)), t->TotalAnexoII_ColunaB)
            ->format(report::kMascaraMoeda);
    });
    // The balance is VALOR02 less VALOR04; column 9 does the same with VALOR06.
    calculada(5, [rel] {
        return (rel->row().currency(colunaAnexoII(1)) - rel->row().currency(colunaAnexoII(3)))
            .format(report::kMascaraMoeda);
    });
    valor(6, 4);
    valor(7, 5);
    calculada(8, [rel, t] {
        return percentualAnexo(rel->row().currency(colunaAnexoII(5)), t->TotalAnexoII_ColunaD)
            ->format(report::kMascaraMoeda);
    });
    calculada(9, [rel] {
        return (rel->row().currency(colunaAnexoII(1)) - rel->row().currency(colunaAnexoII(5)))
            .format(report::kMascaraMoeda);
    });
    valor(10, 7);
}

// Gives the function's caption for a total or intra row and an empty text for other subfunctions.
// It also switches the rule above the line, although the method is const, because the element is
// reached through a pointer.
QString ColunasAnexoII::legendaFuncao(const Row& linha, bool primeira) const
{
    const QString funcao = linha[QStringLiteral("FUNCAO")].asString().trimmed();
    const QString subfuncao = linha[QStringLiteral("SUBFUNCAO")].asString().trimmed();
    regua_->visible = false;
    if (subfuncao != kSubfuncaoIntra && subfuncao != kSubfuncaoTotal)
        return {};
    // The first line needs no rule of its own, as it comes right under the column titles.
    regua_->visible = !primeira;
    if (funcao == kFuncaoIntra || funcao == kFuncaoTotal)
        return linha[QStringLiteral("DESC1")].asString();
    if (funcoes_.contains(funcao))
        return QStringLiteral("   ") + funcao + QStringLiteral("  ") + funcoes_.value(funcao);
    return {};
}

void ColunasAnexoII::destacar(Band& banda, const Row& linha) const
{
    // Both states are written because the same band and elements serve all rows; the highlight of
    // row "III" would otherwise stay on.
    const bool total = linha[QStringLiteral("REFERENCIA1")].asString().trimmed() == u"III";
    banda.background = total ? corDestaqueRREO() : QColor(Qt::white);
    for (Element* e : textos_)
        e->font.bold = total;
}

std::shared_ptr<MemoryRowSource> consultaAnexoII(db::Database& banco, const QString& cpf)
{
    // TIPO is compared as text, which works because the codes are padded with zeros: '0002' passes
    // and '0003' does not.
    return queryRows(
        banco,
        QStringLiteral("select * from TBREL_CONTABIL where RELATORIO = :relatorio and OPERADOR = :operador "
                       "and TIPO < '0003' order by SIT, FUNCAO, SUBFUNCAO"),
        {{"relatorio", kRelatorioAnexoII}, {"operador", cpf}});
}

TQr_Rel_Funcao_Subfuncao_Anexo2::TQr_Rel_Funcao_Subfuncao_Anexo2(db::Database& banco, const ValoresAnexoII& totais)
    : LayoutFiscal(banco, kTituloAnexoII,
                   molduraAnexoOrcamentario(kLinhaRREOTitulo,
                                            QStringLiteral("RREO - Anexo II ( LRF, Art. 52, Inciso II, alineas \"c\")"),
                                            QStringLiteral("AII"), kNotaF1, NotaEncontrada::Acrescenta),
                   PageSetup::a4Landscape()),
      totais_(totais)
{
    documentName = QStringLiteral("TQr_Rel_Funcao_Subfuncao_Anexo2");
    const double largura = page.contentWidth();

    ColunasAnexoII::cabecalho(columnHeader, largura, 0, QStringLiteral("FUNÇÃO/SUBFUNÇÃO"));
    // A local object, but the elements it points to belong to the detail band; the lambda below
    // takes a copy, which still refers to those same elements.
    const ColunasAnexoII colunas(banco, detail, *this, descricao_, totais_);
    detail.beforePrint = [this, colunas](Band& band) {
        const QString subfuncao = row()[QStringLiteral("SUBFUNCAO")].asString().trimmed();
        descricao_ = colunas.legendaFuncao(row(), primeira_);
        primeira_ = false;
        // Must come after legendaFuncao, which may have turned the rule on. An intra row whose
        // code is not in the subfunction table keeps the caption from that call but loses the
        // rule.
        if (subfuncao != kSubfuncaoTotal) {
            colunas.regua()->visible = false;
            if (colunas.subfuncoes().contains(subfuncao))
                descricao_ =
                    QStringLiteral("      ") + subfuncao + QStringLiteral("  ") + colunas.subfuncoes().value(subfuncao);
        }
        colunas.destacar(band, row());
    };

    // The closing block; the signatures follow the note, however long it grows.
    Band& s = summary;
    s.line(0, 0, largura, 0);
    // Evaluated from the inside out: the system line gives the y for the note, and the note gives
    // the height of the band.
    s.height = moldura.colocarNota(s, moldura.colocarLinhaSistema(s, 1));
    Band& c = s.child();
    c.name = QStringLiteral("QRChildBand1");
    frame.addSignatureBlock(c, 3);
}

void TQr_Rel_Funcao_Subfuncao_Anexo2::reportStart()
{
    // Otherwise a second print would draw a rule above its first line.
    primeira_ = true;
}

} // namespace tavrin
