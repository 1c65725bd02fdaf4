// RREO Anexo I through the emission run over the small generated year, at
// 01/2021 after a session that last worked in December: the bimester of the
// competência emitted for, and the longest description kept clear of the
// value columns, both read back from the PDF.
#include "ApoioAnexosTeste.h"
#include "PdfTools.h"
#include "ScriptedInteraction.h"
#include "core/Contexto.h"
#include "fiscal/emissao/EmissaoReoRgf.h"
#include "report/Render.h"
#include "report/Report.h"
#include "shell/Bancos.h"

#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace tavrin::test {

namespace {

class AnexoIAnoGerado : public AnoGeradoFiscal {};

struct Palavra {
    double xMin, yMin, xMax;
    QString texto;
};

// The words of the PDF's first page with their boxes (points), from pdftotext -bbox.
std::vector<Palavra> palavras(const QString& pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), QStringLiteral("-f"), QStringLiteral("1"),
                                          QStringLiteral("-l"), QStringLiteral("1"), pdf, QStringLiteral("-")});
    p.waitForFinished(30000);
    static const QRegularExpression kWord(QStringLiteral(
        "<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"[\\d.]+\">([^<]*)</word>"));
    std::vector<Palavra> r;
    for (auto it = kWord.globalMatch(QString::fromUtf8(p.readAllStandardOutput())); it.hasNext();) {
        const auto m = it.next();
        r.push_back({m.captured(1).toDouble(), m.captured(2).toDouble(), m.captured(3).toDouble(), m.captured(4)});
    }
    return r;
}

constexpr double kPontosPorMm = 72.0 / 25.4;

} // namespace

TEST_F(AnexoIAnoGerado, TheBimesterIsTheOneSavedAndTheLongestDescriptionEndsBeforeTheValues)
{
    contexto(QStringLiteral("012021"));
    // The user saved January-February in the general data; the window is
    // another session's, which the emission reads from the competência.
    BancoAno().execute(QStringLiteral("update TBINFOR_REORGF set BM_INICIO = '012021', BM_FIM = '022021', "
                                      "AN_INICIO = '012021', AN_FIM = '122021'"));
    QTemporaryDir dir;
    EmissaoReoRgf e(BancoAno());
    e.destino = QStringLiteral("2");
    e.pasta = dir.path();
    // The revenue half laid out once: its PDF and where its first value column starts.
    double colunaValores = 0;
    QString pdfReceita;
    e.saida = [&](report::Report& r, const QString& arquivo) {
        const report::Document d = r.prepare();
        ASSERT_TRUE(report::writePdf(d, arquivo));
        if (r.documentName != u"TQr_Rel_BalOrc_Receita_AnexoI")
            return;
        pdfReceita = arquivo;
        for (const report::DrawOp& op : d.pages.front().ops)
            if (op.kind == report::DrawOp::Kind::Text && op.align == Qt::AlignRight && op.amount() &&
                (colunaValores == 0 || op.rect.left() < colunaValores))
                colunaValores = op.rect.left();
    };
    e.emitir({QStringLiteral("CheckBox1")});
    ASSERT_EQ(e.saidas().size(), 2u);
    ASSERT_TRUE(QFileInfo::exists(pdfReceita));
    ASSERT_GT(colunaValores, 0);
    for (const SaidaReoRgf& s : e.saidas()) {
        const QString t = pdfText(s.arquivo);
        EXPECT_TRUE(t.contains(QStringLiteral("Bimestre: 01/2021 - 02/2021"))) << s.titulo.toStdString();
        EXPECT_FALSE(t.contains(QStringLiteral("11/2021"))) << s.titulo.toStdString();
    }

    // The longest description of the rows the builder wrote, and its line on the page.
    const QString longa = BancoAno()
                              .value(QStringLiteral("select first 1 trim(DESC1) from TBREL_CONTABIL where RELATORIO = "
                                                    "200 and OPERADOR = :o order by char_length(trim(DESC1)) desc"),
                                     {{"o", kCpfAnoGerado}})
                              .asString();
    ASSERT_GT(longa.size(), 60) << longa.toStdString();
    const QStringList inicio = longa.split(u' ', Qt::SkipEmptyParts).mid(0, 3);
    const std::vector<Palavra> ps = palavras(pdfReceita);
    std::optional<double> fimDescricao;
    for (std::size_t i = 0; i + inicio.size() <= ps.size() && !fimDescricao; ++i) {
        bool igual = true;
        for (int k = 0; k < inicio.size(); ++k)
            igual = igual && ps[i + std::size_t(k)].texto == inicio[k] && ps[i + std::size_t(k)].yMin == ps[i].yMin;
        if (!igual)
            continue;
        // The description's words: those of its line left of the first amount.
        static const QRegularExpression kValor(QStringLiteral("^-?[\\d.]+,\\d\\d$"));
        double fim = 0;
        for (std::size_t j = i; j < ps.size() && ps[j].yMin == ps[i].yMin && !kValor.match(ps[j].texto).hasMatch(); ++j)
            fim = ps[j].xMax;
        fimDescricao = fim;
    }
    ASSERT_TRUE(fimDescricao) << longa.toStdString();
    EXPECT_LT(*fimDescricao, colunaValores * kPontosPorMm)
        << longa.toStdString() << ": " << *fimDescricao << " >= " << colunaValores * kPontosPorMm;
}

// A year whose fiscal period was never written (made from the installation's
// model, emitted at 01/2021 before any change of competência): the RREO's
// Anexo I and the RGF's Anexo I print the bimester of the competência,
// December's opening month 00 and January, never an empty "/ - /".
TEST_F(AnexoIAnoGerado, APeriodNeverWrittenPrintsTheCompetenciasBimester)
{
    contexto(QStringLiteral("012021"));
    BancoAno().execute(QStringLiteral("update TBINFOR_REORGF set BM_INICIO = null, BM_FIM = null"));
    ScriptedInteraction ui;
    QTemporaryDir dir;
    EmissaoReoRgf e(BancoAno());
    e.destino = QStringLiteral("2");
    e.pasta = dir.path();
    ui.no(); // "Deseja informar a Trajetória de Retorno ao Limite da Despesa Total com Pessoal?"
    e.emitir({QStringLiteral("CheckBox1"), QStringLiteral("CheckBox11")});
    ASSERT_EQ(e.saidas().size(), 3u) << ui.messages().join(u'|').toStdString();
    for (const SaidaReoRgf& s : e.saidas()) {
        SCOPED_TRACE(s.titulo.toStdString());
        const QString t = pdfText(s.arquivo).simplified();
        EXPECT_TRUE(t.contains(QStringLiteral("00/2021 - 01/2021"))) << t.left(800).toStdString();
        EXPECT_FALSE(t.contains(QStringLiteral("/ - /")));
    }
}

} // namespace tavrin::test
