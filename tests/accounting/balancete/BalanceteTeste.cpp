#include "BalanceteTeste.h"

#include "db/Query.h"
#include "shell/Bancos.h"

#include <QDir>

namespace tavrin::test {

std::unique_ptr<TempProgramFolder> BalanceteTeste::pasta_;

namespace {
long long gNumero = 0;
}

void BalanceteTeste::SetUpTestSuite()
{
    pasta_ = std::make_unique<TempProgramFolder>();
    QDir().mkpath(pastaDados() + QStringLiteral("2021"));
    abrirCopiaBancoComReferencia(BancoAno(), pastaDados() + QStringLiteral("2021/DBKVEL.FDB"));
}

void BalanceteTeste::TearDownTestSuite()
{
    BancoAno().disconnect();
    pasta_.reset();
}

void BalanceteTeste::SetUp()
{
    ctx().CompetenciaAtual = QStringLiteral("032021");
    ctx().AnoExercicio = QStringLiteral("2021");
    ctx().CpfOperador = QStringLiteral("52998224725");
    for (const char* t : {"TBLANCONTABIL", "TBREL_CONTABIL", "TBPCONTAS", "TBGRUPOPCASP", "TBCONTABILRPPS"})
        banco().execute(QStringLiteral("delete from %1").arg(QLatin1String(t)));
    banco().execute(QStringLiteral("update TBNOTAS set PCONTAS_TRAVADO = 'N'"));
}

db::Database& BalanceteTeste::banco()
{
    return BancoAno();
}

void BalanceteTeste::lancar(const Lancamento& l, db::Database* em)
{
    (em ? *em : banco())
        .execute(QStringLiteral("insert into TBLANCONTABIL (NUMERO, CONTABIL, DATA, TIPO, TPMOVIMENTO, HISTORICO, "
                                "REFERENCIA, DC, VALOR, EXTRA, PCONTAS, MMAA, PAR, UND_GESTORA, PCONTAS_EXTRA) values "
                                "(:numero, :conta, '2021-01-01', 1, 2, :historico, :referencia, :dc, :valor, '2', "
                                ":pcontas, :mmaa, 1, :ug, :extra)"),
                 {{"numero", ++gNumero},
                  {"conta", l.conta},
                  {"historico", l.historico},
                  {"referencia", l.referencia.isEmpty() ? db::Value() : db::Value(l.referencia)},
                  {"dc", l.dc},
                  {"valor", moeda(l.valor)},
                  {"pcontas", l.pcontas ? db::Value(*l.pcontas) : db::Value()},
                  {"mmaa", l.mmaa},
                  {"ug", l.ug},
                  {"extra", l.pcontasExtra ? db::Value(*l.pcontasExtra) : db::Value()}});
}

void BalanceteTeste::par(const QString& debito, const QString& credito, const char* valor, const QString& mmaa,
                         const QString& ug, db::Database* em)
{
    lancar({debito, 1, valor, mmaa, ug}, em);
    lancar({credito, 2, valor, mmaa, ug}, em);
}

void BalanceteTeste::grupoPcasp(const QString& codigo, const QString& descricao)
{
    banco().execute(QStringLiteral("insert into TBGRUPOPCASP (CODIGO, DESCRICAO) values (:c, :d)"),
                    {{"c", codigo}, {"d", descricao}});
}

void BalanceteTeste::contaBancaria(int codigo, const QString& grupo, const QString& descricao)
{
    banco().execute(
        QStringLiteral("insert into TBPCONTAS (CODIGO, CODCONTA, DESCRICAO, ACEITALAN, EXTRAORC, NS, CA, TIPOCONTA, "
                       "TRANSFERENCIA, DATACAD, RETENCAO, MMAA, TPESPECIAL, OPERADOR, COD_EXERCANT, GRUPO_CONTA, "
                       "GRUPOPCASP) values (:codigo, '11111', :descricao, 'S', 0, 'D', 'A', '1', 0, '2021-01-01', 'N', "
                       "'012021', 0, '52998224725', 0, 1, :grupo)"),
        {{"codigo", codigo}, {"descricao", descricao}, {"grupo", grupo}});
}

std::vector<LinhaRelatorio> BalanceteTeste::relatorio(int numero)
{
    db::Query q(banco());
    q.setSql(QStringLiteral("select * from TBREL_CONTABIL where RELATORIO = :r order by REFERENCIA1, SEQUENCIA"));
    q.bind(QStringLiteral("r"), numero);
    q.open();
    std::vector<LinhaRelatorio> r;
    for (; !q.eof(); q.next()) {
        auto s = [&](const char* c) { return q.field(QLatin1String(c)).asString(); };
        LinhaRelatorio l;
        l.sequencia = q.field(QStringLiteral("SEQUENCIA")).asInt();
        l.tipo = s("TIPO");
        l.sit = s("SIT");
        l.referencia1 = s("REFERENCIA1");
        l.referencia2 = s("REFERENCIA2");
        l.desc1 = s("DESC1");
        l.ug = s("UND_GESTORA");
        if (!q.field(QStringLiteral("NIVEL")).isNull())
            l.nivel = q.field(QStringLiteral("NIVEL")).asInt();
        for (int i = 0; i < 6; ++i)
            l.v[i] = q.field(QStringLiteral("VALOR%1").arg(i + 1, 2, 10, QLatin1Char('0'))).asCurrency();
        r.push_back(l);
    }
    return r;
}

std::optional<LinhaRelatorio> BalanceteTeste::linha(const std::vector<LinhaRelatorio>& linhas, const QString& ref1,
                                                    const QString& sit, const QString& ug)
{
    for (const auto& l : linhas)
        if (l.referencia1 == ref1 && l.sit == sit && (ug.isEmpty() || l.ug == ug))
            return l;
    return std::nullopt;
}

long long BalanceteTeste::contar(const QString& sql)
{
    return banco().value(sql).asInteger();
}

} // namespace tavrin::test
