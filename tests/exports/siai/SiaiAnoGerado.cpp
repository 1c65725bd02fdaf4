#include "SiaiAnoGerado.h"

#include "AnosGeradosTeste.h"
#include "GeradorAno.h"
#include "ScriptedInteraction.h"
#include "core/Contexto.h"
#include "shell/Bancos.h"
#include "shell/CriacaoBancoAno.h"
#include "exports/forms/TFrmSiaiRN.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace tavrin::test {

std::unique_ptr<TempProgramFolder> SiaiAnoGerado::pasta_;

void SiaiAnoGerado::SetUpTestSuite()
{
    pasta_ = std::make_unique<TempProgramFolder>();
    if (BancoAno().connected())
        BancoAno().disconnect();
    // Generated once per build of the test program and copied for each of
    // its processes.
    gerador::ParametrosGeracao p = gerador::ParametrosGeracao::pequeno(11);
    p.ano = 2020;
    p.receitasFiscais = true;
    abrirAnoGerado(BancoAno(), pasta_->path() + QStringLiteral("ano-gerado-siai.fdb"), p);
}

void SiaiAnoGerado::TearDownTestSuite()
{
    BancoAno().disconnect();
    pasta_.reset();
}

void SiaiAnoGerado::SetUp()
{
    ContextoTrabalho& c = ctx();
    c.CpfOperador = QStringLiteral("52998224725");
    c.AnoExercicio = QStringLiteral("2020");
    c.CompetenciaAtual = QStringLiteral("062020");
    c.VersaoReceita = QString::number(gerador::kVersaoReceitaFiscal);
    c.UnidadeGestora = QStringLiteral("201001");
    c.GrupoTrabalho = 0;
    c.CaminhoGeracao.clear();
    c.NivelAcesso = 1;
}

PeriodoLoaGuardado::PeriodoLoaGuardado()
    : periodo_(BancoAno().value(QStringLiteral("select first 1 PERIODOLOA from TBNOTAS")).asString())
{}

PeriodoLoaGuardado::~PeriodoLoaGuardado()
{
    BancoAno().execute(QStringLiteral("update TBNOTAS set PERIODOLOA = :p"), {{QStringLiteral("p"), periodo_}});
}

void escolherPastaECodigoSiai(TFrmSiaiRN& janela, ScriptedInteraction& ui, const QString& pasta)
{
    ui.type(pasta);
    QPushButton* escolher = janela.findChild<QPushButton*>(QStringLiteral("BitBtn1"));
    QLineEdit* codigo = janela.findChild<QLineEdit*>(QStringLiteral("Edit2"));
    ASSERT_TRUE(escolher && codigo);
    QTest::mouseClick(escolher, Qt::LeftButton);
    codigo->selectAll();
    QTest::keyClicks(codigo, QStringLiteral("p038"));
}

} // namespace tavrin::test
