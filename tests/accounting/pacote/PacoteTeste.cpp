#include "PacoteTeste.h"
#include "AnosGeradosTeste.h"

#include "GeradorAno.h"
#include "accounting/lancamentos/GeracaoLancamentos.h"
#include "accounting/lancamentos/RegistroLancamentos.h"
#include "core/Contexto.h"
#include "execution/ArquivosExternos.h"
#include "shell/Bancos.h"
#include "shell/CriacaoBancoAno.h"

namespace tavrin::test {

std::unique_ptr<TempProgramFolder> PacoteTeste::pasta_;
QString PacoteTeste::ug_;
int PacoteTeste::grupo_ = 0;

void PacoteTeste::SetUpTestSuite()
{
    pasta_ = std::make_unique<TempProgramFolder>();
    if (BancoAno().connected())
        BancoAno().disconnect();
    abrirAnoGerado(BancoAno(), pasta_->path() + QStringLiteral("pacote.fdb"), gerador::ParametrosGeracao::pequeno(7));
    registrarLancamentosContabeis(BancoAno());
    // The journal up to the session's month, as the package finds it.
    ctx().VersaoReceita = QString::number(kVersaoReceitaPadrao);
    const ResultadoGeracao r = gerarLancamentosContabeis(BancoAno(), ModoGeracao::AteCompetencia, Competencia(5, 2021));
    ASSERT_FALSE(r.falhou) << r.texto.toStdString();
    ug_ = BancoAno().value(QStringLiteral("select min(UND_GESTORA) from TBORGAO")).asString().trimmed();
    grupo_ = BancoAno()
                 .value(QStringLiteral("select min(GRUPO_CONT) from TBORGAO where UND_GESTORA = :ug"), {{"ug", ug_}})
                 .asInt();
}

void PacoteTeste::TearDownTestSuite()
{
    escritoresContabeis().GerarLancamentosContabeis = nullptr;
    BancoAno().disconnect();
    pasta_.reset();
}

void PacoteTeste::SetUp()
{
    saida_ = std::make_unique<QTemporaryDir>();
    ContextoTrabalho& x = ctx();
    x.CompetenciaAtual = QStringLiteral("052021");
    x.AnoExercicio = QStringLiteral("2021");
    x.CpfOperador = kCpfPacote;
    x.NivelAcesso = 1;
    x.GruposTrabalhoOperador.clear();
    x.GrupoTrabalho = grupo_;
    x.UnidadeGestora = ug_;
    x.VersaoReceita = QString::number(kVersaoReceitaPadrao);
    x.VersaoFonte = BancoAno().value(QStringLiteral("select max(VERSAO) from TBFONTE where CODIGO = '112'")).asString();
    x.TipoContasRelatorio = QStringLiteral("Contabil");
    x.NomeEntidade = QStringLiteral("PREFEITURA MUNICIPAL DE SAO BENTO");
    x.CaminhoGeracao.clear();
    x.CodigosSelecionados.clear();
    BancoAno().execute(QStringLiteral("update TBNOTAS set PCONTAS_TRAVADO = 'N'"));
}

void PacoteTeste::TearDown()
{
    relatoriosPacote() = {};
}

db::Database& PacoteTeste::banco()
{
    return BancoAno();
}

EscolhaPacote PacoteTeste::escolha(const QStringList& caixas, const Competencia& competencia, EntidadePacote entidade,
                                   EscopoImpressao escopo) const
{
    EscolhaPacote e;
    e.entidade = entidade;
    e.escopo = {escopo, grupo_, ug_};
    e.competencia = competencia;
    e.abertura = Competencia(5, 2021);
    e.caixas = QSet<QString>(caixas.begin(), caixas.end());
    e.destino = QStringLiteral("2");
    e.pasta = pastaSaida();
    e.operador = kCpfPacote;
    return e;
}

ServicosPacote PacoteTeste::servicos()
{
    ServicosPacote s;
    s.escolherUnidades = [] { return std::optional<QString>(QStringLiteral(" '") + ug_ + QStringLiteral("' ")); };
    s.escolherCampo = [] {
        return std::optional<FiltroExtrato>(FiltroExtrato{QStringLiteral("NDESP"), QStringLiteral("3")});
    };
    return s;
}

long long PacoteTeste::contar(const QString& sql, const db::Params& p)
{
    return BancoAno().value(sql, p).asInteger();
}

} // namespace tavrin::test
