#include "DemonstracoesTeste.h"
#include "ScriptedInteraction.h"

#include "GeradorAno.h"
#include "accounting/lancamentos/GeracaoLancamentos.h"
#include "core/Competencia.h"
#include "core/Contexto.h"
#include "db/Query.h"
#include "execution/TravaPlanoContas.h"
#include "shell/Bancos.h"
#include "shell/CriacaoBancoAno.h"
#include "statements/dcasp/AtualizacaoMCASP.h"

#include <QDir>

namespace tavrin::test {

std::unique_ptr<TempProgramFolder> DemonstracoesTeste::pasta_;
std::unique_ptr<db::Database> DemonstracoesTeste::anterior_;

namespace {
long long gNumero = 0;
}

QStringList gerarAnosComDiario(const TempProgramFolder& pasta, std::uint64_t semente,
                               std::unique_ptr<db::Database>& banco, std::unique_ptr<db::Database>& anterior)
{
    for (int ano : {2020, 2021}) {
        const QString dir = pasta.path() + QStringLiteral("Dados/%1").arg(ano);
        QDir().mkpath(dir);
        auto b = std::make_unique<db::Database>();
        const QString caminho = dir + QStringLiteral("/DBKVEL.FDB");
        // The year with its journal, made once per test program.
        abrirBancoGuardado(*b, caminho, QStringLiteral("ano-com-diario/%1/%2").arg(ano).arg(semente), [&] {
            abrirCopiaBancoComReferencia(*b, caminho);
            if (ano != 2021)
                AjustarControleAno(*b, ano);
            gerador::ParametrosGeracao p = gerador::ParametrosGeracao::pequeno(semente);
            p.ano = ano;
            gerador::gerarAno(*b, p);
            const ResultadoGeracao r = gerarLancamentosContabeis(*b, ModoGeracao::AteCompetencia, Competencia(12, ano));
            if (r.falhou)
                throw std::runtime_error(r.texto.toStdString());
        });
        (ano == 2021 ? banco : anterior) = std::move(b);
    }
    db::Query q(*banco);
    q.setSql(QStringLiteral("select distinct UND_GESTORA from TBLANCONTABIL where UND_GESTORA is not null"));
    q.open();
    QStringList codigos;
    for (; !q.eof(); q.next())
        codigos << u'\'' + q.field(0).asString() + u'\'';
    return codigos;
}

void atualizarDemonstracoesDezembro(db::Database& banco, const QStringList& codigos)
{
    ScriptedInteraction ui;
    ui.type(QStringLiteral("N"));
    PassosAtualizacaoMCASP passos;
    const QString lista = u' ' + codigos.join(QStringLiteral(" , ")) + u' ';
    passos.escolherUnidades = [lista] { return std::optional<QString>(lista); };
    EXPECT_EQ(AtualizarInformacoesMCASP(banco, Competencia(12, 2021), ctx().CpfOperador, passos),
              SituacaoAtualizacaoMCASP::Atualizado);
    EXPECT_EQ(ui.messages(), QStringList{kMsgAtualizacaoConcluida});
}

void DemonstracoesTeste::SetUpTestSuite()
{
    pasta_ = std::make_unique<TempProgramFolder>();
    const QString dados = pasta_->path() + QStringLiteral("Dados/");
    QDir().mkpath(dados + QStringLiteral("2021"));
    QDir().mkpath(dados + QStringLiteral("2020"));
    abrirCopiaBancoComReferencia(BancoAno(), dados + QStringLiteral("2021/DBKVEL.FDB"));
    anterior_ = std::make_unique<db::Database>();
    abrirCopiaBancoComReferencia(*anterior_, dados + QStringLiteral("2020/DBKVEL.FDB"));
    AjustarControleAno(*anterior_, 2020);
}

void DemonstracoesTeste::TearDownTestSuite()
{
    BancoAno().disconnect();
    anterior_.reset();
    pasta_.reset();
}

void DemonstracoesTeste::SetUp()
{
    ctx().CompetenciaAtual = QStringLiteral("122021");
    ctx().AnoExercicio = QStringLiteral("2021");
    ctx().CpfOperador = QStringLiteral("52998224725");
    for (db::Database* b : {&banco(), &banco2020()}) {
        if (!b->connected())
            continue;
        b->execute(QStringLiteral("delete from TBLANCONTABIL"));
        b->execute(QStringLiteral("delete from TBREL_CONTABIL"));
    }
    banco().execute(QStringLiteral("update TBNOTAS set PCONTAS_TRAVADO = 'N'"));
    banco().execute(QStringLiteral("update TBINFOR_REORGF set VL_SUPERAVITI = 0"));
}

db::Database& DemonstracoesTeste::banco()
{
    return BancoAno();
}

namespace {

const QString kSqlLancar =
    QStringLiteral("insert into TBLANCONTABIL (NUMERO, CONTABIL, DATA, TIPO, TPMOVIMENTO, HISTORICO, "
                   "REFERENCIA, DC, VALOR, EXTRA, MMAA, PAR, UND_GESTORA, MSC_ND, MSC_NR, MSC_FS) values "
                   "(:numero, :conta, '2021-01-01', 1, :tp, :historico, :referencia, :dc, "
                   ":valor, '2', :mmaa, 1, :ug, :nd, :nr, :fs)");

db::Params parametros(const LinhaJournal& l)
{
    auto texto = [](const std::optional<QString>& s) { return s ? db::Value(*s) : db::Value(); };
    return {{"numero", ++gNumero}, {"conta", l.conta},  {"tp", l.tpmovimento}, {"referencia", texto(l.referencia)},
            {"dc", l.dc},          {"valor", l.valor},  {"mmaa", l.mmaa},      {"ug", l.ug},
            {"nd", texto(l.nd)},   {"nr", texto(l.nr)}, {"fs", texto(l.fs)},   {"historico", l.historico}};
}

} // namespace

void DemonstracoesTeste::lancar(const LinhaJournal& l, db::Database* em)
{
    (em ? *em : banco()).execute(kSqlLancar, parametros(l));
}

void DemonstracoesTeste::lancarVarios(const std::vector<LinhaJournal>& ls, db::Database* em)
{
    db::Database& b = em ? *em : banco();
    b.atomically([&](db::Transaction& t) {
        for (const LinhaJournal& l : ls)
            b.execute(kSqlLancar, parametros(l), &t);
    });
}

void DemonstracoesTeste::lancarPar(LinhaJournal l, db::Database* em)
{
    lancar(l, em);
    l.conta = QStringLiteral("111110100");
    l.dc = 3 - l.dc;
    lancar(l, em);
}

std::vector<LinhaLida> DemonstracoesTeste::linhas(int relatorio, db::Database* em)
{
    db::Query q(em ? *em : banco());
    q.setSql(QStringLiteral("select * from TBREL_CONTABIL where RELATORIO = :r order by TIPO, SEQUENCIA"));
    q.bind(QStringLiteral("r"), relatorio);
    q.open();
    std::vector<LinhaLida> r;
    for (; !q.eof(); q.next()) {
        auto s = [&](const char* c) { return q.field(QLatin1String(c)).asString(); };
        LinhaLida l;
        l.sequencia = q.field(QStringLiteral("SEQUENCIA")).asInt();
        l.tipo = s("TIPO");
        l.referencia1 = s("REFERENCIA1");
        l.referencia3 = s("REFERENCIA3");
        l.desc1 = s("DESC1");
        l.operador = s("OPERADOR");
        for (int i = 0; i < 6; ++i) {
            const db::Value& v = q.field(QStringLiteral("VALOR%1").arg(i + 1, 2, 10, QLatin1Char('0')));
            if (!v.isNull())
                l.v[i] = v.asCurrency();
        }
        r.push_back(l);
    }
    return r;
}

const LinhaLida& DemonstracoesTeste::linha(const std::vector<LinhaLida>& linhas, const QString& chave)
{
    for (const auto& l : linhas)
        if (l.referencia1 == chave)
            return l;
    static const LinhaLida vazia;
    ADD_FAILURE() << "linha ausente: " << chave.toStdString();
    return vazia;
}

QString DemonstracoesTeste::trava()
{
    return banco().value(QStringLiteral("select PCONTAS_TRAVADO from TBNOTAS")).asString();
}

ResultadoDemonstracoes DemonstracoesTeste::gerar(const Competencia& c, const QString& lista,
                                                 const GanchoDemonstracao& gancho)
{
    TravaPlanoContas trava(banco());
    EXPECT_TRUE(trava.obtida());
    return GerarDemonstracoesDCASP(banco(), trava, {c, lista, ctx().CpfOperador, nullptr, gancho});
}

} // namespace tavrin::test
