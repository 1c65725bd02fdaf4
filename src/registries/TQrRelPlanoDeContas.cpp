#include "registries/TQrRelPlanoDeContas.h"

#include <QHash>

namespace tavrin {

using namespace report;

QString textoTipoConta(const QString& tipo)
{
    static const QHash<QString, QString> textos = {{"1", "Bancária"},
                                                   {"2", "Receita"},
                                                   {"3", "Despesa"},
                                                   {"4", "Retific. Receita"},
                                                   {"5", "Rec.Extraorçament."},
                                                   {"6", "Des.Extraorçament."},
                                                   {"7", "Interferencial"}};
    return textos.value(tipo.trimmed());
}

QString textoTransferencia(int transferencia)
{
    static const QHash<int, QString> textos = {
        {1, "Duodécimo da Câmara"},       {2, "Transf.Pat.(FUNDEB Mg)"},  {3, "Transf.Pat.(FUNDEB Ot)"},
        {4, "Transf.Pat.(MDE)"},          {5, "Transf.Pat.(SAÚDE RP)"},   {6, "Transf.Pat.(SAÚDE SUS)"},
        {7, "Transf.Pat.(OUTROS)"},       {8, "Devolução de Recursos"},   {9, "Transferência Indireta"},
        {10, "Estorno de Transferência"}, {98, "Transf.Rec.p/ C.Tribut"}, {99, "Transf. Conta p/ Conta"}};
    return textos.value(transferencia);
}

QString textoEspecialidade(int especialidade)
{
    // The two later specialities print their names as the chart form offers them.
    static const QHash<int, QString> textos = {
        {1, "FUNDEB"},          {2, "Saúde"}, {3, "Convênio"},      {4, "Convênio Educ"},
        {5, "Convênio Saúd"},   {6, "FMAS"},  {7, "Convênio FMAS"}, {8, "Outros Recursos Vinculados"},
        {9, "Salário Educação"}};
    return textos.value(especialidade);
}

TQrRelPlanoDeContas::TQrRelPlanoDeContas(const QString& titulo, const QString& subtitulo)
    : FramedReport(HeaderVariant::Subtitle)
{
    documentName = QStringLiteral("TQrRelPlanoDeContas");
    frame.dados.tituloRelatorio = titulo;
    frame.dados.subtituloRelatorio = subtitulo;
    columnHeader.name = QStringLiteral("ColumnHeaderBand1");
    columnHeader.height = 6;
    const Font cab = sans(8, true);
    columnHeader.text(0, 1, 45, 4, QStringLiteral("Cód. Conta - Convesor"), cab);
    columnHeader.text(45, 1, 70, 4, QStringLiteral("Descrição"), cab);
    columnHeader.text(115, 1, 25, 4, QStringLiteral("Tipo da Conta"), cab);
    columnHeader.text(140, 1, 30, 4, QStringLiteral("Transferência"), cab);
    columnHeader.text(170, 1, 20, 4, QStringLiteral("Especialidade"), cab);

    Group& conta = addGroup(QStringLiteral("CODCONTA"));
    conta.header.name = QStringLiteral("QRGroup1");
    conta.header.height = 5;
    conta.header.field(0, 0.5, 40, 4, QStringLiteral("CODCONTA"), {}, sans(8, true));
    conta.header.field(45, 0.5, 145, 4, QStringLiteral("DESCRICAO"), {}, sans(8, true));
    conta.footer.name = QStringLiteral("QRBand1");
    conta.footer.height = 2;

    detail.name = QStringLiteral("DetailBand1");
    const Font f = sans(8);
    detail.expression(
        0, 0.5, 45, 4,
        [this] {
            return row().text(QStringLiteral("CODCONTA")) + QStringLiteral(" - ") +
                   QString::number(row().integer(QStringLiteral("CODIGO"))).rightJustified(5, QLatin1Char('0'));
        },
        f);
    detail.field(45, 0.5, 70, 4, QStringLiteral("DESCPCONTAS"), {}, f);
    detail.expression(
        115, 0.5, 25, 4, [this] { return textoTipoConta(row().text(QStringLiteral("TIPOCONTA"))); }, f);
    detail.expression(
        140, 0.5, 30, 4, [this] { return textoTransferencia(int(row().integer(QStringLiteral("TRANSFERENCIA")))); }, f);
    detail.expression(
        170, 0.5, 20, 4, [this] { return textoEspecialidade(int(row().integer(QStringLiteral("TPESPECIAL")))); }, f);
    // A chart account no account uses prints only its group line.
    detail.beforePrint = [this](Band& b) { b.height = row()[QStringLiteral("CODIGO")].isNull() ? 0 : 4.5; };
}

} // namespace tavrin
