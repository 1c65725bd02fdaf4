#include "AberturaTeste.h"

#include "core/Contexto.h"
#include "db/Query.h"
#include "shell/Bancos.h"

#include <QDir>

namespace tavrin::test {

std::unique_ptr<TempProgramFolder> AberturaTeste::pasta_;

namespace {
long long gNumero = 0;
}

void AberturaTeste::SetUpTestSuite()
{
    pasta_ = std::make_unique<TempProgramFolder>();
    QDir().mkpath(pasta_->path() + QStringLiteral("Dados/2021"));
    abrirCopiaBancoComReferencia(BancoAno(), caminhoBanco());
    db::Database& b = banco();
    const char* linhas[] = {
        "insert into TBORGAO (CODIGO, DESCR, GRUPO_CONT, AUTARQUIA, PODER, UND_GESTORA, INCORPORADO) "
        "values ('02001', 'PREFEITURA MUNICIPAL', 1, 'S', '2', '201001', 'N')",
        "insert into TBORGAO (CODIGO, DESCR, GRUPO_CONT, AUTARQUIA, PODER, UND_GESTORA, INCORPORADO) "
        "values ('03001', 'FUNDO MUNICIPAL DE SAUDE', 2, 'S', '6', '301001', 'N')",
        "insert into TBEMPRESA (CNPJ, RAZSOC, UND_GESTORA, MSC_PO) "
        "values ('11222333000181', 'PREFEITURA MUNICIPAL DE TESTE', '201001', '10131')",
        "insert into TBEMPRESA (CNPJ, RAZSOC, UND_GESTORA, MSC_PO) "
        "values ('11444777000161', 'FUNDO MUNICIPAL DE SAUDE', '301001', '10132')",
        "insert into TBFORNEC (CODIGO, NOME, CIDADE, UF, TIPOCREDOR, MMAA, DATACAD, CPFCNPJ, OPERADOR) values "
        "(1, 'MUNICIPIO DE TESTE', 'CIDADE', 'PB', '2', '012021', '2021-01-01', '11222333000181', '52998224725')",
    };
    for (const char* l : linhas)
        b.execute(QString::fromUtf8(l));
    const struct {
        int codigo;
        const char *pcasp, *tipo;
        int grupo;
    } contas[] = {
        {kBanco, "111111900", "1", 1},   {kBancoFundo, "111111900", "1", 2},   {kAdiantamento, "113110101", "2", 1},
        {kPessoal, "211110101", "5", 1}, {kAnteriores, "237110200", "5", 2},   {kExercicio, "237110100", "5", 1},
        {kPerdas, "112910101", "5", 1},  {kFornecedores, "213110199", "5", 1}, {103, "311110100", "5", 1},
        {105, "521110000", "5", 1},      {106, "621100000", "5", 1},           {107, "721110000", "5", 1},
        {108, "821110100", "5", 1}};
    for (const auto& c : contas)
        b.execute(
            QStringLiteral("insert into TBPCONTAS (CODIGO, CODCONTA, CONTABIL_PCASP, DESCRICAO, ACEITALAN, "
                           "EXTRAORC, NS, CA, TIPOCONTA, TRANSFERENCIA, DATACAD, RETENCAO, MMAA, TPESPECIAL, "
                           "OPERADOR, COD_EXERCANT, GRUPO_CONTA, CONTA, RPEXERCICIO, GRUPOPCASP) values (:codigo, "
                           ":codconta, :pcasp, :descricao, 'S', 0, 'D', '1', :tipo, 0, '2021-01-01', 'N', "
                           "'012021', 0, '52998224725', 0, :grupo, :numero, 'N', :grupopcasp)"),
            {{"codigo", c.codigo},
             {"codconta", QString::number(c.codigo)},
             {"pcasp", QString::fromLatin1(c.pcasp)},
             {"descricao", QStringLiteral("CONTA %1").arg(c.codigo)},
             {"tipo", QString::fromLatin1(c.tipo)},
             {"grupo", c.grupo},
             {"numero", *c.tipo == '1' ? db::Value(QStringLiteral("0000000%1").arg(c.codigo)) : db::Value()},
             {"grupopcasp", *c.tipo == '1' ? db::Value(kGrupoBancos) : db::Value()}});
    b.execute(QStringLiteral("update or insert into TBGRUPOPCASP (CODIGO, DESCRICAO) values (:c, 'BANCO TESTE') "
                             "matching (CODIGO)"),
              {{"c", kGrupoBancos}});
}

void AberturaTeste::TearDownTestSuite()
{
    BancoAno().disconnect();
    pasta_.reset();
}

void AberturaTeste::SetUp()
{
    ctx().CompetenciaAtual = QStringLiteral("032021");
    ctx().AnoExercicio = QStringLiteral("2021");
    ctx().CpfOperador = QStringLiteral("52998224725");
    ctx().NomeOperador = QStringLiteral("OPERADOR");
    ctx().VersaoFonte = QStringLiteral("2");
    ctx().NivelAcesso = 1;
    for (const char* t : {"TBCAIXA", "TBTPPAGO", "TBLANCONTABIL", "TBREL_CONTABIL"})
        banco().execute(QStringLiteral("delete from %1").arg(QLatin1String(t)));
    banco().execute(QStringLiteral("update TBNOTAS set PCONTAS_TRAVADO = 'N'"));
}

db::Database& AberturaTeste::banco()
{
    return BancoAno();
}

OperadorCaixa AberturaTeste::operador()
{
    return {QStringLiteral("032021"), QStringLiteral("1"), QStringLiteral("52998224725"), QStringLiteral("OPERADOR"),
            QDate(2021, 3, 10)};
}

void AberturaTeste::lancar(const QString& conta, int dc, const char* valor, const QString& ug,
                           std::optional<int> pcontas, std::optional<int> extra)
{
    banco().execute(QStringLiteral("insert into TBLANCONTABIL (NUMERO, CONTABIL, DATA, TIPO, TPMOVIMENTO, HISTORICO, "
                                   "DC, VALOR, EXTRA, PCONTAS, MMAA, PAR, UND_GESTORA, PCONTAS_EXTRA) values (:numero, "
                                   ":conta, '2021-01-01', 1, 1, 'ABERTURA', :dc, :valor, '2', :pcontas, '002021', 1, "
                                   ":ug, :extra)"),
                    {{"numero", ++gNumero},
                     {"conta", conta},
                     {"dc", dc},
                     {"valor", moeda(valor)},
                     {"pcontas", pcontas ? db::Value(*pcontas) : db::Value()},
                     {"ug", ug},
                     {"extra", extra ? db::Value(*extra) : db::Value()}});
}

void AberturaTeste::par(const QString& debito, const QString& credito, const char* valor, const QString& ug)
{
    lancar(debito, 1, valor, ug);
    lancar(credito, 2, valor, ug);
}

std::vector<LinhaRel> AberturaTeste::relatorio(int numero)
{
    db::Query q(banco());
    q.setSql(QStringLiteral("select * from TBREL_CONTABIL where RELATORIO = :r order by SEQUENCIA"));
    q.bind(QStringLiteral("r"), numero);
    q.open();
    std::vector<LinhaRel> r;
    for (; !q.eof(); q.next()) {
        auto s = [&](const char* c) { return q.field(QLatin1String(c)).asString(); };
        auto v = [&](const char* c) -> std::optional<Currency> {
            if (q.field(QLatin1String(c)).isNull())
                return std::nullopt;
            return q.field(QLatin1String(c)).asCurrency();
        };
        LinhaRel l;
        l.sequencia = q.field(QStringLiteral("SEQUENCIA")).asInt();
        l.tipo = s("TIPO");
        l.sit = s("SIT");
        l.referencia1 = s("REFERENCIA1");
        l.referencia2 = s("REFERENCIA2");
        l.referencia3 = s("REFERENCIA3");
        l.desc1 = s("DESC1");
        l.ug = s("UND_GESTORA");
        if (!q.field(QStringLiteral("NIVEL")).isNull())
            l.nivel = q.field(QStringLiteral("NIVEL")).asInt();
        l.valor01 = v("VALOR01");
        l.valor02 = v("VALOR02");
        r.push_back(l);
    }
    return r;
}

const LinhaRel* AberturaTeste::achar(const std::vector<LinhaRel>& linhas, const QString& ref1, const QString& sit,
                                     const QString& ug)
{
    for (const auto& l : linhas)
        if (l.referencia1 == ref1 && l.sit == sit && (ug.isEmpty() || l.ug == ug))
            return &l;
    return nullptr;
}

} // namespace tavrin::test
