/*
 * Prints the budget transfers of one month, a row per movement, with the amount in the received or
 * the ceded column and totals by action, by órgão and for the report. consultaRelRemanejamento()
 * supplies the rows in the order the groups break on. The detail callback adds the amount to three
 * slots at once of recebido_ or cedido_, one per level; rodape() builds the three footers that
 * print them and clears the action and órgão slots afterwards. reportStart() clears all three, and
 * the grand totals are copied out once the summary has printed.
 */
#include "execution/TQr_Emi_Rel_Remanejamento.h"

#include "report/DbRowSources.h"

namespace tavrin {

using namespace report;

namespace {

const QString kSqlRel = QStringLiteral(R"(
select r.*, o.descr, a.descr descr_1 from TBRemanejamento r, TbOrgao o, TbAcao a
 where r.oficio is %1 and r.MMAA = :mmaa and r.orgao = o.codigo and r.acao = a.codigo
 order by r.oficio, r.orgao, r.acao, r.codigo, r.tipo, r.data)");

QString funcional(const Row& r)
{
    QStringList c;
    for (const char* k : {"ORGAO", "FUNCAO", "SUBFUNCAO", "PROGRAMA", "ACAO", "NDESP", "FONTE"})
        c << r.text(QString::fromLatin1(k)).trimmed();
    return c.join(QLatin1Char('.'));
}

// Any kind but 'A' counts as a supplementation.
bool anulacao(const Row& r)
{
    return r.text(QStringLiteral("TIPO")).trimmed() == QLatin1String("A");
}

} // namespace

std::shared_ptr<MemoryRowSource> consultaRelRemanejamento(db::Database& banco, const QString& competencia,
                                                          bool entreElementos)
{
    return queryRows(banco, kSqlRel.arg(entreElementos ? QStringLiteral("not null") : QStringLiteral("null")),
                     {{QStringLiteral("mmaa"), competencia}});
}

TQr_Emi_Rel_Remanejamento::TQr_Emi_Rel_Remanejamento(const QString& titulo, const QString& subtitulo)
    : FramedReport(HeaderVariant::Subtitle)
{
    documentName = QStringLiteral("TQr_Emi_Rel_Remanejamento");
    frame.dados.tituloRelatorio = titulo;
    frame.dados.subtituloRelatorio = subtitulo;
    const double w = page.contentWidth();
    const Font cab = sans(8, true);
    columnHeader.height = 10;
    columnHeader.text(Col::funcional, 5, 68, 4, QStringLiteral("Funcional Programática"), cab);
    columnHeader.text(Col::tipo, 5, 22, 4, QStringLiteral("Tipo"), cab);
    columnHeader.text(Col::oficio, 5, 14, 4, QStringLiteral("Ofício"), cab);
    columnHeader.text(Col::data, 5, 20, 4, QStringLiteral("Data"), cab);
    columnHeader.text(Col::recebido, 0.5, 2 * Col::largura, 4, QStringLiteral("Valores  - R$ "), cab, Qt::AlignHCenter);
    columnHeader.text(Col::recebido, 5, Col::largura, 4, QStringLiteral("Crédito Recebido"), cab, Qt::AlignRight);
    columnHeader.text(Col::cedido, 5, Col::largura, 4, QStringLiteral("Crédito Cedido"), cab, Qt::AlignRight);
    columnHeader.line(0, 9.5, w, 9.5);

    // The órgão starts again for another OFICIO too. The bar keeps keys apart: OFICIO 1 with ORGAO
    // 12 gives 1|12 and OFICIO 11 with ORGAO 2 gives 11|2, where plain joining would give 112 for
    // both.
    Group& orgao = addGroup(
        [](const Row& r) { return r.text(QStringLiteral("OFICIO")) + u'|' + r.text(QStringLiteral("ORGAO")); });
    orgao.header.name = QStringLiteral("QRGroup2");
    orgao.header.height = 6;
    orgao.header.text(0, 1, 14, 4, QStringLiteral("Órgão:"), sans(9, true));
    orgao.header.expression(
        15, 1, w - 15, 4,
        [this] {
            return row().text(QStringLiteral("ORGAO")).trimmed() + QStringLiteral(" - ") +
                   row().text(QStringLiteral("DESCR")).trimmed();
        },
        sans(9, true));
    rodape(orgao.footer, Orgao, QStringLiteral("Total do Órgão - R$"), QStringLiteral("LB_VL_ORGAO_R"),
           QStringLiteral("LB_VL_ORGAO_C"));
    orgao.footer.name = QStringLiteral("QRBand2");

    Group& acao = addGroup(QStringLiteral("ACAO"));
    acao.header.name = QStringLiteral("QRGroup1");
    acao.header.height = 6;
    acao.header.text(4, 1, 12, 4, QStringLiteral("Ação:"), sans(8, true));
    acao.header.expression(
        17, 1, w - 17, 4,
        [this] {
            return row().text(QStringLiteral("ACAO")).trimmed() + QStringLiteral(" - ") +
                   row().text(QStringLiteral("DESCR_1")).trimmed();
        },
        sans(8, true));
    rodape(acao.footer, Acao, QStringLiteral("Total da Ação - R$"), QStringLiteral("LB_VL_ACAO_R"),
           QStringLiteral("LB_VL_ACAO_C"));
    acao.footer.name = QStringLiteral("QRBand1");

    detail.name = QStringLiteral("DetailBand1");
    detail.height = 5;
    const Font f = sans(8);
    detail.field(Col::codigo, 0, 11, 4.5, QStringLiteral("CODIGO"), {}, f);
    detail
        .expression(
            Col::funcional, 0, 69, 4.5, [this] { return funcional(row()); }, f)
        .named(QStringLiteral("lbFuncional"));
    detail
        .expression(
            Col::tipo, 0, 22, 4.5,
            [this] { return anulacao(row()) ? QStringLiteral("Anulação") : QStringLiteral("Suplementação"); }, f)
        .named(QStringLiteral("lbTipo"));
    detail.field(Col::oficio, 0, 14, 4.5, QStringLiteral("OFICIO"), {}, f);
    detail.field(Col::data, 0, 20, 4.5, QStringLiteral("DATA"), QStringLiteral("dd/MM/yyyy"), f);
    // This column and the next exclude each other: one prints the amount, the other an empty text.
    detail
        .expression(
            Col::recebido, 0, Col::largura, 4.5,
            [this] { return anulacao(row()) ? QString() : row().currency(QStringLiteral("VALOR")).format(); }, f,
            Qt::AlignRight)
        .named(QStringLiteral("lbVl_RemDeb"));
    detail
        .expression(
            Col::cedido, 0, Col::largura, 4.5,
            [this] { return anulacao(row()) ? row().currency(QStringLiteral("VALOR")).format() : QString(); }, f,
            Qt::AlignRight)
        .named(QStringLiteral("lbVl_RemCre"));
    // No footer hands a subtotal up here; the amount goes straight to the three levels: a
    // suplementação of 500.00 adds 500.00 to the action, órgão and report slots of recebido_ and
    // leaves cedido_ alone.
    detail.beforePrint = [this](Band&) {
        Currency* alvo = anulacao(row()) ? cedido_ : recebido_;
        for (int i = 0; i < 3; ++i)
            alvo[i] += row().currency(QStringLiteral("VALOR"));
    };

    rodape(summary, Geral, QStringLiteral("Total Remanejado R$"), QStringLiteral("LB_VL_TOTAL_R"),
           QStringLiteral("LB_VL_TOTAL_C"));
    // rodape() sets no afterPrint for Geral, so this slot is free. reportStart() does not clear
    // the copies, which keep the last printed totals until another summary prints.
    summary.afterPrint = [this](Band&) {
        impressoRecebido_ = recebido_[Geral];
        impressoCedido_ = cedido_[Geral];
    };
    frame.addSignatureBlock(summary, 10);
}

// Shared by the action, órgão and report bands. nivel is captured by value since the callbacks run
// after this call has returned.
void TQr_Emi_Rel_Remanejamento::rodape(Band& b, Nivel nivel, const QString& rotulo, const QString& nomeRecebido,
                                       const QString& nomeCedido)
{
    b.height = 6;
    b.line(Col::recebido, 0.3, Col::cedido + Col::largura, 0.3);
    b.text(0, 1, Col::recebido - 2, 4, rotulo, sans(8, true), Qt::AlignRight);
    b.expression(
         Col::recebido, 1, Col::largura, 4, [this, nivel] { return recebido_[nivel].format(); }, sans(8, true),
         Qt::AlignRight)
        .named(nomeRecebido);
    b.expression(
         Col::cedido, 1, Col::largura, 4, [this, nivel] { return cedido_[nivel].format(); }, sans(8, true),
         Qt::AlignRight)
        .named(nomeCedido);
    // The action's and the órgão's totals start again after their footer.
    if (nivel != Geral)
        b.afterPrint = [this, nivel](Band&) { recebido_[nivel] = cedido_[nivel] = Currency(); };
}

void TQr_Emi_Rel_Remanejamento::reportStart()
{
    // The Geral slots are cleared nowhere else; without this a second run would add to the first.
    for (int i = 0; i < 3; ++i)
        recebido_[i] = cedido_[i] = Currency();
}

} // namespace tavrin
