#include "BancoTeste.h"

#include "shell/CriacaoBancoAno.h"
#include "shell/Bancos.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>

namespace tavrin::test {

std::unique_ptr<TempProgramFolder> BancoAnoTeste::pasta_;

Currency dinheiro(const QString& texto)
{
    const QStringList partes = texto.split(QLatin1Char('.'));
    const std::int64_t reais = partes[0].toLongLong();
    const std::int64_t centavos = partes.size() > 1 ? partes[1].leftJustified(2, QLatin1Char('0')).toLongLong() : 0;
    return Currency::fromCents(reais * 100 + (texto.startsWith(QLatin1Char('-')) ? -centavos : centavos));
}

db::Database& BancoAnoTeste::banco()
{
    return BancoAno();
}

QString BancoAnoTeste::caminhoBanco()
{
    return pasta_->path() + QStringLiteral("Dados/2021/DBKVEL.FDB");
}

// Building the year database from the schema takes seconds; every test
// process copies one built once per schema (kept in the temporary folder,
// named by a digest of the scripts).
QString bancoModelo()
{
    QCryptographicHash digest(QCryptographicHash::Sha1);
    QDir pasta(PastaSql() + QStringLiteral("ano"));
    for (const QString& nome : pasta.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name)) {
        QFile f(pasta.filePath(nome));
        if (f.open(QIODevice::ReadOnly))
            digest.addData(f.readAll());
    }
    const QString modelo = QDir::tempPath() + QStringLiteral("/tavrin-teste-ano2021-") +
                           QString::fromLatin1(digest.result().toHex().left(16)) + QStringLiteral(".fdb");
    if (QFile::exists(modelo))
        return modelo;
    const QString temporario = modelo + QStringLiteral(".") + QString::number(QCoreApplication::applicationPid());
    {
        db::Database b;
        // Without the federal reference rows: the fixture is the schema's own
        // seed rows plus what each test adds, whichever test process builds it.
        CriarBancoAno(b, temporario, 2021, false);
        b.disconnect();
    }
    if (!QFile::rename(temporario, modelo))
        QFile::remove(temporario); // another process made it meanwhile
    return modelo;
}

void BancoAnoTeste::SetUpTestSuite()
{
    pasta_ = std::make_unique<TempProgramFolder>();
    QDir().mkpath(pasta_->path() + QStringLiteral("Dados/2021"));
    ASSERT_TRUE(QFile::copy(bancoModelo(), caminhoBanco()));
    QFile(caminhoBanco()).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    BancoAno().connect(caminhoBanco());
    db::Database& b = BancoAno();
    const char* linhas[] = {
        "insert into TBORGAO (CODIGO, DESCR, GRUPO_CONT, AUTARQUIA, PODER, UND_GESTORA, INCORPORADO) "
        "values ('02001', 'SECRETARIA DE ADMINISTRACAO', 1, 'N', '1', '201001', 'N')",
        "insert into TBORGAO (CODIGO, DESCR, GRUPO_CONT, AUTARQUIA, PODER, UND_GESTORA, INCORPORADO) "
        "values ('03001', 'CAMARA MUNICIPAL', 3, 'N', '2', '301001', 'N')",
        "insert into TBORGAO (CODIGO, DESCR, GRUPO_CONT, AUTARQUIA, PODER, UND_GESTORA, INCORPORADO) "
        "values ('04001', 'INSTITUTO DE PREVIDENCIA', 4, 'S', '3', '401001', 'S')",
        "insert into TBFUNCAO (CODIGO, DESCR) values ('04', 'ADMINISTRACAO')",
        "insert into TBSUBFUNCAO (CODIGO, DESCR) values ('122', 'ADMINISTRACAO GERAL')",
        "insert into TBPROGRAMA (CODIGO, DESCR, TIPO) values ('0002', 'GESTAO', 1)",
        "insert into TBACAO (CODIGO, TIPO, DESCR) values ('2001', 'A', 'MANUTENCAO')",
        "insert into TBNDESP (CODIGO, DESCR) values ('3390300000', 'MATERIAL DE CONSUMO')",
        "insert into TBNDESP (CODIGO, DESCR) values ('3190110000', 'VENCIMENTOS')",
        "insert into TBFORNEC (CODIGO, NOME, TIPOCREDOR, MMAA, DATACAD, CPFCNPJ, OPERADOR) "
        "values (1, 'O''BRIEN COMERCIO LTDA', '2', '012021', '2021-01-02', '11222333000181', '52998224725')",
        "insert into TBRECEITA_STNTCE (CODIGO, DESCRICAO, ESCRITURADA, ANO) values ('1112500100', 'IPTU', 'S', '2021')",
        "insert into TBRECEITA_STNTCE (CODIGO, DESCRICAO, ESCRITURADA, ANO) values ('1321001100', 'RENDIMENTOS', 'S', "
        "'2021')",
        "insert into TBRECEITA (CODIGO, DESCR, CODIGOSTN, VERSAO) values ('1112500000', 'IPTU', '1112500100', 1)",
        "insert into TBRECEITA (CODIGO, DESCR, CODIGOSTN, VERSAO) values ('1321000000', 'RENDIMENTOS', '1321001100', "
        "1)",
    };
    for (const char* l : linhas)
        b.execute(QString::fromUtf8(l));
    // The same codes under the edition the program runs, with their STN codes
    // of the 2018 structure.
    const struct {
        const char *codigo, *stn, *descr;
    } receitas[] = {{"1112500000", "1118011101", "IPTU"}, {"1321000000", "1321001101", "RENDIMENTOS"}};
    for (const auto& r : receitas) {
        const db::Params p{{"codigo", QString::fromLatin1(r.codigo)},
                           {"stn", QString::fromLatin1(r.stn)},
                           {"descr", QString::fromLatin1(r.descr)},
                           {"versao", kVersaoReceitaPadrao}};
        b.execute(QStringLiteral("insert into TBRECEITA_STNTCE (CODIGO, DESCRICAO, ESCRITURADA, ANO) "
                                 "values (:stn, :descr, 'S', '2021')"),
                  p);
        b.execute(QStringLiteral("insert into TBRECEITA (CODIGO, DESCR, CODIGOSTN, VERSAO) "
                                 "values (:codigo, :descr, :stn, :versao)"),
                  p);
    }
    // Bank accounts 10 and 11 (group 1), 30 (group 3), 40 (group 4, incorporated
    // body); revenue account 20; extra-budget account 50.
    const struct {
        int codigo;
        const char* tipo;
        int extra;
        int grupo;
    } contas[] = {
        {10, "1", 0, 1}, {11, "1", 0, 1}, {30, "1", 0, 3}, {40, "1", 0, 4}, {20, "2", 0, 1}, {50, "5", 1, 1},
    };
    for (const auto& c : contas)
        b.execute(
            QStringLiteral(
                "insert into TBPCONTAS (CODIGO, CODCONTA, DESCRICAO, ACEITALAN, EXTRAORC, NS, CA, TIPOCONTA, "
                "TRANSFERENCIA, DATACAD, RETENCAO, MMAA, TPESPECIAL, OPERADOR, COD_EXERCANT, GRUPO_CONTA, CONTA) "
                "values (:codigo, '1111', 'CONTA', 'S', :extra, 'D', '1', :tipo, 0, '2021-01-01', 'N', '012021', 0, "
                "'52998224725', 0, :grupo, :numero)"),
            // Active, a bank account with its number, as the chart window saves them.
            {{"codigo", c.codigo},
             {"extra", c.extra},
             {"tipo", QString::fromLatin1(c.tipo)},
             {"grupo", c.grupo},
             {"numero", QString::fromLatin1(c.tipo) == u"1" ? db::Value(QString::number(100000 + c.codigo))
                                                            : db::Value::null()}});
}

void BancoAnoTeste::TearDownTestSuite()
{
    BancoAno().disconnect();
    pasta_.reset();
}

void BancoAnoTeste::SetUp()
{
    ctx().CompetenciaAtual = QStringLiteral("012021");
    ctx().VersaoReceita = QString::number(kVersaoReceitaPadrao);
    ctx().GrupoTrabalho = 1;
    ctx().UnidadeGestora = QStringLiteral("201001");
    for (const char* t : {"TBCAIXA", "TBRESERVAORC", "TBDECRETO", "TBREMANEJAMENTO", "TBESTORNOEMP", "TBEMPENHO",
                          "TBLOADESPESAS", "TBLOARECEITA", "TBRESTOSAPG"})
        banco().execute(QStringLiteral("delete from %1").arg(QLatin1String(t)));
    banco().execute(QStringLiteral("update TBEMPRESA set BLOQUEARSALDO = 'N'"));
}

void BancoAnoTeste::bloquearSaldo(bool bloquear)
{
    const db::Params p{{"b", bloquear ? QStringLiteral("S") : QStringLiteral("N")}};
    if (banco().execute(QStringLiteral("update TBEMPRESA set BLOQUEARSALDO = :b where UND_GESTORA = '201001'"), p) == 0)
        banco().execute(QStringLiteral("insert into TBEMPRESA (CNPJ, UND_GESTORA, BLOQUEARSALDO) values "
                                       "('11222333000181', '201001', :b)"),
                        p);
}

void BancoAnoTeste::caixa(const Caixa& c)
{
    banco().execute(
        QStringLiteral(
            "insert into TBCAIXA (CODIGO, CHAVE, CODCONTA, TPLANCAMENTO, CODRECEITA, DATAMOV, VALOR, RD, OE, DC, "
            "HISTORICO, RETENCAO, TPPAGO, NEMP, MMAA, DATACAD, OPERADOR, TIPO_LAN_REC, VL_EMP, ID) "
            "values (:codigo, :chave, :conta, :tpl, :receita, :data, :valor, :rd, :oe, :dc, 'TESTE', :retencao, "
            ":fonte, :nemp, :mmaa, '2021-01-01', '52998224725', :tlr, :vlemp, 0)"),
        {{"codigo", c.codigo},
         {"chave", c.chave},
         {"conta", c.codConta},
         {"tpl", c.tpLancamento},
         {"receita", c.codReceita},
         {"data", c.data},
         {"valor", dinheiro(c.valor)},
         {"rd", c.rd},
         {"oe", c.oe},
         {"dc", c.dc},
         {"retencao", c.retencao},
         {"fonte", c.tpPago},
         {"nemp", c.nemp ? db::Value(c.nemp) : db::Value()},
         {"mmaa", c.mmaa},
         {"tlr", c.tipoLanRec},
         {"vlemp", c.vlEmp.isEmpty() ? db::Value() : db::Value(dinheiro(c.vlEmp))}});
}

void BancoAnoTeste::empenho(int nemp, const QString& valor, const QString& mmaa, const QString& ndesp)
{
    banco().execute(
        QStringLiteral(
            "insert into TBEMPENHO (NEMP, DATA, FORNECEDOR, ORGAO, FUNCAO, SUBFUNCAO, PROGRAMA, ACAO, NDESP, FONTE, "
            "SUBELEMENTO, TPCREDOR, TPSERVICO, TPEMPENHO, TPMETA, VALOR, VL_SDFICHA, OBRA, BENS, MMAA, DATACAD, "
            "ANOLOA, OPERADOR) values (:nemp, :data, '11222333000181', '02001', '04', '122', '0002', '2001', "
            ":ndesp, '001', '00', 2, 1, '1', 'N', :valor, 0, 'N', 'N', :mmaa, '2021-01-01', '2021', '52998224725')"),
        {{"nemp", nemp},
         {"data", QDate(2021, mmaa.left(2).toInt() == 0 ? 1 : mmaa.left(2).toInt(), 10)},
         {"ndesp", ndesp},
         {"valor", dinheiro(valor)},
         {"mmaa", mmaa}});
}

void BancoAnoTeste::anulacao(int codigo, int nemp, const QString& valor, const QString& mmaa)
{
    banco().execute(
        QStringLiteral("insert into TBESTORNOEMP (CODIGO, EMPENHO, ORGAO, ANO, DATA, VALOR, MOTIVO, LIQUIDADO, MMAA, "
                       "DATACAD, OPERADOR) values (:codigo, :nemp, '02001', '2021', '2021-06-01', :valor, 'TESTE', "
                       "'N', :mmaa, '2021-06-01', '52998224725')"),
        {{"codigo", codigo}, {"nemp", nemp}, {"valor", dinheiro(valor)}, {"mmaa", mmaa}});
}

void BancoAnoTeste::dotacao(const QString& leiAtual, const QString& ndesp)
{
    banco().execute(
        QStringLiteral("insert into TBLOADESPESAS (CONTROLE, ORGAO, FUNCAO, SUBFUNCAO, PROGRAMA, ACAO, NDESP, FONTE, "
                       "VL_PROPOSTA, VL_LEIATUAL, OV, FS, ANOLOA) values ('000001', '02001', '04', '122', '0002', "
                       "'2001', :ndesp, '001', :lei, :lei, 'N', 'F', '2021')"),
        {{"ndesp", ndesp}, {"lei", dinheiro(leiAtual)}});
}

} // namespace tavrin::test
