/*
 * Prints a landscape list of bank accounts, one detail line per row of the source, with headings
 * above and fixed notes at the end. The constructor lays out the bands once. Most columns are
 * bound to fields by name, while the situation and the statement name are blank texts that a
 * callback fills from the current row before each line prints. The row source must therefore offer
 * CONTA, DESCRICAO, CODIGO, AGENCIA, TIPO_CC and CA.
 */
#include "exports/sagres/TQrRel_Sagres_Contas.h"

#include "execution/RenomearExtratos.h"
#include "exports/sagres/QuadroValoresSagres.h"

#include <QPainter>
#include <QPainterPath>

namespace tavrin {

using namespace report;

namespace {

// Left edges of the columns, with fim as the right edge of the table. Widths are taken as
// differences between neighbours, so moving one edge resizes the column before it in both the
// heading and the detail.
struct ColCheckList {
    static constexpr double conta = 0, descricao = 28, situacao = 118, conv = 134, seta = 150, extrato = 160,
                            check = 262, fim = 277;
};

// The arrow that points each account to its statement name.
QImage setaCheckList()
{
    QImage img(48, 24, QImage::Format_ARGB32);
    // A new QImage has undefined pixels, so it must be cleared before painting; transparent also
    // lets the paper show around the arrow.
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    QPainterPath caminho;
    // The shaft runs from x 2 to 30 between y 9 and 15; the head widens to y 2 and 22 and ends in
    // the tip at (46, 12), halfway down the 24-pixel image.
    caminho.addPolygon(QPolygonF({{2, 9}, {30, 9}, {30, 2}, {46, 12}, {30, 22}, {30, 15}, {2, 15}}));
    caminho.closeSubpath();
    p.drawPath(caminho);
    return img;
}

const char* const kNotasCheckList[] = {
    "* OBS.: Se a referida Conta Bancária tiver Conta de Aplicação, no final da nomenclatura da conta, depois da "
    "competência, deve ser colocado um identificador/Tipo da Conta.   ",
    "Exemplo.: Conta corrente com aplicação:",
    "extrato + código da UG + número da conta + competência+",
    "ex.: extrato201001000000000012012009",
    "ex.: extrato201001000000000012012009",
    "Sendo o tipo 1 para conta corrente e o tipo 2 para conta de aplicação, se houver mais de um extrato  para conta "
    "de aplicação, ",
    "basta alterar o sequêncial do tipo do arquivo (ex.: 3,4,etc.). ",
};

} // namespace

QString tituloCheckListContas(const QString& competencia)
{
    // Cuts by position and doesn't check the text: "032021" gives "03" and "2021".
    return QStringLiteral("\"CHECK LIST\" - Contas Bancárias - Competência ") + competencia.mid(0, 2) + u'/' +
           competencia.mid(2, 4);
}

TQrRel_Sagres_Contas::TQrRel_Sagres_Contas(std::shared_ptr<const RowSource> contas, const QString& unidadeGestora,
                                           const QString& competencia)
    : FramedReport(HeaderVariant::TitleOnly, PageSetup::a4Landscape())
{
    iniciarImpressaoSagres(*this, tituloCheckListContas(competencia));
    setRows(std::move(contas));

    columnHeader.name = QStringLiteral("ColumnHeaderBand1");
    columnHeader.height = 7;
    columnHeader.frame(0, 0.5, ColCheckList::fim, 6);
    const Font cabecalho = sans(8, true);
    columnHeader.text(ColCheckList::conta + 1, 1.5, ColCheckList::descricao - ColCheckList::conta - 2, 4,
                      QStringLiteral("Conta"), cabecalho);
    columnHeader.text(ColCheckList::descricao, 1.5, ColCheckList::situacao - ColCheckList::descricao, 4,
                      QStringLiteral("Descrição"), cabecalho);
    columnHeader.text(ColCheckList::conv, 1.5, ColCheckList::seta - ColCheckList::conv, 4, QStringLiteral("Conv."),
                      cabecalho, Qt::AlignHCenter);
    columnHeader.text(ColCheckList::extrato, 1.5, ColCheckList::check - ColCheckList::extrato, 4,
                      QStringLiteral("Nomenclatura p/Extrato da Conta em PDF - Conta Única*"), cabecalho);
    columnHeader.text(ColCheckList::check, 1.5, ColCheckList::fim - ColCheckList::check, 4, QStringLiteral("Check"),
                      cabecalho, Qt::AlignHCenter);

    detail.name = QStringLiteral("DetailBand1");
    detail.height = 6;
    const Font f = sans(8);
    detail.field(ColCheckList::conta + 1, 1, ColCheckList::descricao - ColCheckList::conta - 2, 4,
                 QStringLiteral("CONTA"), {}, f);
    detail.field(ColCheckList::descricao, 1, ColCheckList::situacao - ColCheckList::descricao - 2, 4,
                 QStringLiteral("DESCRICAO"), {}, f);
    // The element is kept by pointer because its text changes on every line. More elements are
    // added to the band afterwards, so this relies on their addresses staying put.
    QRLabelSituacao = &detail.text(ColCheckList::situacao, 1, ColCheckList::conv - ColCheckList::situacao, 4, {}, f)
                           .named(QStringLiteral("QRLabel7"));
    detail.field(ColCheckList::conv, 1, ColCheckList::seta - ColCheckList::conv, 4, QStringLiteral("CODIGO"),
                 QStringLiteral("00000"), f, Qt::AlignHCenter);
    detail.image(ColCheckList::seta, 1.5, 8, 3, setaCheckList());
    QRLabelExtrato = &detail.text(ColCheckList::extrato, 1, ColCheckList::check - ColCheckList::extrato, 4, {}, f)
                          .named(QStringLiteral("QRLabel8"));
    // Centres the box of 5 in its column: 262 + (277 - 262 - 5) / 2 = 267, so it spans 267 to 272.
    detail.frame(ColCheckList::check + (ColCheckList::fim - ColCheckList::check - 5) / 2, 0.75, 5, 4);
    // Runs during printing, long after the constructor's reference parameters may be gone, so the
    // unit and the competência are captured as copies.
    detail.beforePrint = [this, unidadeGestora, competencia](Band&) {
        const Row& r = row();
        QRLabelExtrato->text =
            nomeExtratoSagres(unidadeGestora, r.text(QStringLiteral("AGENCIA")), r.text(QStringLiteral("CONTA")),
                              r.text(QStringLiteral("TIPO_CC")), competencia);
        // Only exactly "1" counts as active; an empty or any other value prints "Inativa".
        QRLabelSituacao->text =
            r.text(QStringLiteral("CA")) == QLatin1String("1") ? QStringLiteral("Ativa") : QStringLiteral("Inativa");
    };

    summary.name = QStringLiteral("SummaryBand1");
    double y = 4;
    for (const char* nota : kNotasCheckList) {
        summary.text(0, y, ColCheckList::fim, 4, QString::fromUtf8(nota), sans(8));
        y += 4.5;
    }
    // The seven notes take 4.5 each from 4, so y ends at 35.5 and the band is 37.5 high; a note
    // added to the list makes it grow by itself.
    summary.height = y + 2;
}

} // namespace tavrin
