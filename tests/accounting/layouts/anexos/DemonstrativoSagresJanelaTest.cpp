// The SAGRES tab's financial statement, offscreen: the managing-unit pick
// dialog, then the statement previewed under its title and subtitle; a
// dialog closed without a choice previews nothing.
#include "AnexosTeste.h"

#include "accounting/layouts/anexos/forms/RegistroAnexos.h"
#include "execution/forms/TTelaExecucao.h"
#include "kit/forms/GradeDataset.h"
#include "report/forms/ReportPreview.h"
#include "shell/forms/TFrmSelecaoGenerica.h"

#include "ScriptedInteraction.h"

#include <QApplication>
#include <QItemSelectionModel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <memory>

namespace tavrin::test {

namespace {

class DemonstrativoSagres : public AnexosTeste {
protected:
    void SetUp() override
    {
        AnexosTeste::SetUp();
        ctx().NivelAcesso = 1;
        ctx().CompetenciaAtual = QStringLiteral("052021");
        ctx().ModoTelaExecucao = 5;
        banco().execute(QStringLiteral("delete from TBEMPRESA"));
        banco().execute(QStringLiteral(
            "insert into TBEMPRESA (CNPJ, RAZSOC, UND_GESTORA) values ('00000000000191', 'PREFEITURA', '201001')"));
        registrarDemonstrativoFinanceiroSagres();
    }
    void TearDown() override { demonstrativoFinanceiroSagres() = {}; }

    // Runs the item with `escolher` answering the pick dialog; the texts of
    // the preview shown after it (empty when none was).
    QStringList executar(const std::function<void(TFrmSelecaoGenerica&)>& escolher)
    {
        TTelaExecucao tela;
        tela.show();
        QRadioButton* item = tela.item(AbaExecucao::Sagres, kItemDemonstrativoFinanceiroSagres);
        EXPECT_TRUE(item);
        item->setChecked(true);
        QStringList textosPrevia;
        // The answerer keeps looking until a dialog shows; once this call is
        // over, a copy still waiting in the event loop must not touch its
        // locals (a later test's loop would run it).
        const auto ativo = std::make_shared<bool>(true);
        std::function<void()> responder = [&, ativo] {
            if (!*ativo)
                return;
            QWidget* w = QApplication::activeModalWidget();
            if (auto* selecao = qobject_cast<TFrmSelecaoGenerica*>(w)) {
                escolher(*selecao);
                QTimer::singleShot(0, responder);
            } else if (auto* previa = qobject_cast<report::ReportPreview*>(w)) {
                textosPrevia = textos(previa->document());
                previa->reject();
            } else if (w != &tela) {
                QTimer::singleShot(10, responder);
            }
        };
        QTimer::singleShot(0, responder);
        ScriptedInteraction ui;
        QTest::mouseClick(tela.botaoOk(AbaExecucao::Sagres), Qt::LeftButton);
        EXPECT_TRUE(ui.messages().isEmpty()) << ui.messages().join('|').toStdString();
        *ativo = false;
        return textosPrevia;
    }
};

} // namespace

TEST_F(DemonstrativoSagres, ChosenUnitsPreviewTheStatement)
{
    Caixa r;
    r.codConta = 11;
    r.valor = QStringLiteral("321.00");
    r.mmaa = QStringLiteral("052021");
    lancar(r);
    const QStringList t = executar([](TFrmSelecaoGenerica& f) {
        f.grade()->selectionModel()->select(f.grade()->model()->index(0, 0),
                                            QItemSelectionModel::Select | QItemSelectionModel::Rows);
        f.botaoOk()->click();
    });
    EXPECT_TRUE(t.contains(QStringLiteral("DEMONSTRATIVO FINANCEIRO COMPETÊNCIA: 05/2021")));
    EXPECT_TRUE(t.contains(QStringLiteral("UG 201001"))) << t.join('|').toStdString();
    EXPECT_TRUE(t.contains(QStringLiteral("321,00")));
}

TEST_F(DemonstrativoSagres, NoChoiceNoPreview)
{
    const QStringList t = executar([](TFrmSelecaoGenerica& f) { f.botaoCancelar()->click(); });
    EXPECT_TRUE(t.isEmpty());
}

} // namespace tavrin::test
