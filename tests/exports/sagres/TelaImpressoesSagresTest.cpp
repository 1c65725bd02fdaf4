// The SAGRES tab of the execution screen, offscreen over the small
// generated 2021: "Relatório para Conferência do CVD SAGRES " through the
// managing-unit pick dialog to the sheet's preview (none when the dialog is
// cancelled), and the bank accounts' check list previewed at once.
#include "AnoGeradoSagres.h"
#include "ScriptedInteraction.h"

#include "core/Contexto.h"
#include "execution/forms/TTelaExecucao.h"
#include "exports/forms/RegistroImpressoesSagres.h"
#include "kit/forms/GradeDataset.h"
#include "report/forms/ReportPreview.h"
#include "shell/Bancos.h"
#include "shell/forms/TFrmSelecaoGenerica.h"

#include <QApplication>
#include <QItemSelectionModel>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <gtest/gtest.h>

namespace tavrin::test {

namespace {

class TelaImpressoesSagres : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (BancoAno().connected())
            BancoAno().disconnect();
        BancoAno().connect(anoGeradoSagres(2021).connection());
        ContextoTrabalho& c = ctx();
        c.NivelAcesso = 1;
        c.GrupoTrabalho = 0;
        c.CompetenciaAtual = QStringLiteral("032021");
        c.UnidadeGestora = kUnidadeSagres;
        c.ModoTelaExecucao = 5;
        registrarImpressoesSagres();
    }
    void TearDown() override
    {
        impressaoConferenciaCvdSagres() = {};
        impressaoCheckListContasSagres() = {};
        BancoAno().disconnect();
    }

    // Runs the SAGRES item with `escolher` answering the pick dialog; the
    // texts of the preview shown after it (empty when none was), its
    // picture kept in `imagem`.
    QStringList executarItemSagres(const QString& legenda, const std::function<void(TFrmSelecaoGenerica&)>& escolher,
                                   const QString& imagem)
    {
        TTelaExecucao tela;
        tela.show();
        QRadioButton* item = tela.item(AbaExecucao::Sagres, legenda);
        EXPECT_TRUE(item) << legenda.toStdString();
        if (!item)
            return {};
        item->setChecked(true);
        QStringList textos;
        // Answers whatever modal window is up; destroyed with this call, so
        // nothing of it outlives the test.
        QTimer vigia;
        vigia.setInterval(10);
        QObject::connect(&vigia, &QTimer::timeout, [&] {
            QWidget* w = QApplication::activeModalWidget();
            if (auto* selecao = qobject_cast<TFrmSelecaoGenerica*>(w)) {
                escolher(*selecao);
            } else if (auto* previa = qobject_cast<report::ReportPreview*>(w)) {
                for (const report::Page& p : previa->document().pages)
                    textos << p.texts();
                if (!imagem.isEmpty()) {
                    previa->resize(900, 700);
                    previa->grab().save(imagem);
                }
                previa->reject();
            }
        });
        vigia.start();
        ScriptedInteraction ui;
        tela.botaoOk(AbaExecucao::Sagres)->click();
        EXPECT_EQ(ui.messages(), QStringList());
        return textos;
    }
};

} // namespace

TEST_F(TelaImpressoesSagres, ConferenciaCvdDasUnidadesEscolhidas)
{
    const QStringList t = executarItemSagres(
        kItemConferenciaCvdSagres,
        [](TFrmSelecaoGenerica& f) {
            // By code: 101001, 201001, 301001...
            for (int linha : {1, 2})
                f.grade()->selectionModel()->select(f.grade()->model()->index(linha, 0),
                                                    QItemSelectionModel::Select | QItemSelectionModel::Rows);
            f.botaoOk()->click();
        },
        QStringLiteral("/tmp/sagres-conferencia-cvd.png"));
    EXPECT_TRUE(t.contains(QStringLiteral("CONFERÊNCIA CVD SAGRES - COMPETÊNCIA: 03/2021")))
        << t.join('|').toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("UG 201001, 301001")));
    EXPECT_TRUE(t.contains(QStringLiteral("Valor Total - R$")));
    EXPECT_EQ(t.filter(QStringLiteral(" .....")).size(), 24);

    const QStringList nada =
        executarItemSagres(kItemConferenciaCvdSagres, [](TFrmSelecaoGenerica& f) { f.botaoCancelar()->click(); }, {});
    EXPECT_TRUE(nada.isEmpty());
}

TEST_F(TelaImpressoesSagres, CheckListDasContas)
{
    const QStringList t = executarItemSagres(
        kItemCheckListContasSagres, [](TFrmSelecaoGenerica&) {}, QStringLiteral("/tmp/sagres-check-list.png"));
    EXPECT_TRUE(t.contains(QStringLiteral("\"CHECK LIST\" - Contas Bancárias - Competência 03/2021")));
    EXPECT_TRUE(t.contains(QStringLiteral("extrato20100100123400000001001011032021.pdf"))) << t.join('|').toStdString();
}

} // namespace tavrin::test
