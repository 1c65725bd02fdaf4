#include "exports/sagres/TQrRel_Sagres_Diario_Valores.h"

#include "exports/sagres/QuadroValoresSagres.h"

namespace tavrin {

using namespace report;

namespace {
// SIT holds the day as ddmmaaaa.
QString diaDoSit(const QString& sit)
{
    return sit.mid(0, 2) + u'/' + sit.mid(2, 2) + u'/' + sit.mid(4, 4);
}
QString diaMesDoSit(const QString& sit)
{
    return sit.mid(0, 2) + u'/' + sit.mid(2, 2);
}
} // namespace

TQrRel_Sagres_Diario_Valores::TQrRel_Sagres_Diario_Valores(std::shared_ptr<const RowSource> linhas,
                                                           const QString& competencia)
    : FramedReport(HeaderVariant::TitleOnly)
{
    iniciarImpressaoSagres(*this, kTituloSagresDiarioValores);
    setRows(std::move(linhas));
    const double w = page.contentWidth();

    Group& dia = addGroup(QStringLiteral("SIT"));
    dia.startNewPage = true;
    Band& cabecalho = dia.header;
    cabecalho.name = QStringLiteral("QRGroup1");
    QRLabelGeracao = &cabecalho.text(0, 2, w, 5, {}, sans(9, true)).named(QStringLiteral("QRLabelGeracao"));
    cabecalho.height = montarUnidadeCompetenciaSagres(cabecalho, 8, competencia) + 3;
    cabecalho.beforePrint = [this](Band&) {
        const QDateTime agora = frame.relogio();
        QRLabelGeracao->text = QStringLiteral("Arquivos diários gerados na data ") + dataCurta(agora.date()) +
                               QStringLiteral(", às ") + agora.time().toString(QStringLiteral("hh:mm:ss")) +
                               QStringLiteral(", referentes ao dia ") + diaDoSit(row().text(QStringLiteral("SIT")));
    };

    Band& valores = detail;
    valores.name = QStringLiteral("QRGroup2");
    double y = montarValoresSagres(valores, 2, QStringLiteral("Relação de Arquivos Gerados"),
                                   QStringLiteral("Valor no dia (R$)"));
    y += 6;
    constexpr double mes = kColunaValorSagres - 45, ano = kColunaValorSagres;
    valores.text(0, y, mes - 5, 5, QStringLiteral("Conferência SAGRES"), sans(10, true));
    QRLabelMes = &valores.text(mes, y, kLarguraValorSagres, 5, {}, sans(9, true), Qt::AlignRight)
                      .named(QStringLiteral("QRLabelMes"));
    QRLabelAno = &valores.text(ano, y, kLarguraValorSagres, 5, {}, sans(9, true), Qt::AlignRight)
                      .named(QStringLiteral("QRLabelAno"));
    y += 6;
    valores.line(0, y - 0.5, ano + kLarguraValorSagres, y - 0.5);
    const struct {
        const char* legenda;
        const char *doMes, *doAno;
    } totais[] = {
        {"Empenhado*", "TOTAL01", "TOTAL04"}, {"Liquidado*", "TOTAL02", "TOTAL05"}, {"Pago*", "TOTAL03", "TOTAL06"}};
    for (const auto& t : totais) {
        valores.text(5, y, mes - 10, 4.5, QString::fromLatin1(t.legenda), sans(9));
        valores.field(mes, y, kLarguraValorSagres, 4.5, QString::fromLatin1(t.doMes), kMascaraMoeda, sans(9),
                      Qt::AlignRight);
        valores.field(ano, y, kLarguraValorSagres, 4.5, QString::fromLatin1(t.doAno), kMascaraMoeda, sans(9),
                      Qt::AlignRight);
        y += 4.5;
    }
    y += 3;
    valores.text(0, y, w, 4.5,
                 QStringLiteral("* Observação: Seus respectivos valores são subtraídos por seus respectivos estornos."),
                 sans(8));
    valores.height = y + 6;
    valores.beforePrint = [this](Band&) {
        const QString sit = row().text(QStringLiteral("SIT"));
        QRLabelMes->text = QStringLiteral("01/") + sit.mid(2, 2) + QStringLiteral(" até ") + diaMesDoSit(sit);
        QRLabelAno->text = QStringLiteral("01/01 até ") + diaMesDoSit(sit);
    };
}

} // namespace tavrin
