// The registries of the lists a new year brings filled: the PCASP groups and
// the kinds of fiscal document of the state's list. A row the year uses is
// not deleted.
#include "BancoRegistros.h"

#include "core/Mensagens.h"
#include "registries/RegistrosReferencia.h"

using namespace tavrin;
using namespace tavrin::test;

namespace {

class ListasReferencia : public BancoRegistros {
protected:
    void SetUp() override
    {
        BancoRegistros::SetUp();
        for (const char* t : {"TBTIPO_NF", "TBGRUPOPCASP"})
            banco().execute(QStringLiteral("delete from %1").arg(QLatin1String(t)));
        banco().execute(QStringLiteral("update TBPCONTAS set GRUPOPCASP = null"));
    }
    static bool incluir(Registry& r, const db::Value& codigo, const QString& descricao)
    {
        r.incluir();
        r.definir(r.def().codigo, codigo);
        r.definir(r.def().descricao, descricao);
        return r.gravar();
    }
};

// A kind goes to the list of the state the unit is in; the same code may
// stand in the other state's list, not twice in one.
TEST_F(ListasReferencia, AKindOfFiscalDocumentJoinsTheStatesList)
{
    const struct {
        const QString& estado;
        const char* uf;
    } estados[] = {{kEstadoParaiba, "PB"}, {kEstadoRioGrandeDoNorte, "RN"}};
    for (const auto& e : estados) {
        SCOPED_TRACE(e.uf);
        ctx().TituloEstado = e.estado;
        Registry r(registroTipoNotaFiscal());
        r.abrir();
        ui_.yes();
        ASSERT_TRUE(incluir(r, 50, QStringLiteral("NOTA DO MUNICIPIO"))) << ui_.messages().join(" | ").toStdString();
        EXPECT_EQ(contar(QStringLiteral("select count(*) from TBTIPO_NF where CODIGO = 50 and UF = '%1'")
                             .arg(QLatin1String(e.uf))),
                  1);
        EXPECT_EQ(r.dados().recordCount(), 1); // the list holds the state's kinds only
        ui_.clear();
        ui_.yes();
        EXPECT_FALSE(incluir(r, 50, QStringLiteral("OUTRA")));
        EXPECT_EQ(ui_.messages(), QStringList{kMsgCodigoJaCadastrado});
        r.sair();
        ui_.clear();
    }
    EXPECT_EQ(contar("select count(*) from TBTIPO_NF"), 2);
}

TEST_F(ListasReferencia, ARowTheYearUsesIsNotDeleted)
{
    ctx().TituloEstado = kEstadoParaiba;
    banco().execute(QStringLiteral("insert into TBGRUPOPCASP (CODIGO, DESCRICAO) values ('11111', 'BANCOS')"));
    banco().execute(QStringLiteral("insert into TBGRUPOPCASP (CODIGO, DESCRICAO) values ('11112', 'OUTROS')"));
    banco().execute(QStringLiteral("update TBPCONTAS set GRUPOPCASP = '11111' where CODIGO = 10"));
    banco().execute(QStringLiteral("insert into TBTIPO_NF (CODIGO, DESCRICAO, UF) values (2, 'NF-E', 'PB')"));
    banco().execute(QStringLiteral("insert into TBTIPO_NF (CODIGO, DESCRICAO, UF) values (3, 'CUPOM', 'PB')"));
    empenho(1, QStringLiteral("10.00"), QStringLiteral("012021"));
    banco().execute(QStringLiteral(
        "insert into TBLIQUIDACAO (CODIGO, EMPENHO, PARCELA, ANO, ORGAO, DATA, VALOR, MMAA, DATACAD, OPERADOR, "
        "TIPO_NF) "
        "values (1, 1, 1, '2021', '02001', '2021-01-20', 10, '012021', '2021-01-20', '52998224725', 2)"));
    const struct {
        std::function<RegistryDef()> def;
        db::Value usado, livre;
        const QString& recusa;
        const char* restam;
    } casos[] = {
        {registroGrupoPcasp, QStringLiteral("11111"), QStringLiteral("11112"), kMsgGrupoPcaspEmUso,
         "select count(*) from TBGRUPOPCASP"},
        {registroTipoNotaFiscal, 2, 3, kMsgTipoNotaFiscalEmUso, "select count(*) from TBTIPO_NF"},
    };
    for (const auto& c : casos) {
        Registry r(c.def());
        SCOPED_TRACE(r.def().classe.toStdString());
        r.abrir();
        ASSERT_TRUE(r.localizar(c.usado));
        ui_.yes();
        EXPECT_FALSE(r.excluir());
        EXPECT_EQ(ui_.messages(), QStringList{c.recusa});
        EXPECT_EQ(contar(QString::fromLatin1(c.restam)), 2);
        ASSERT_TRUE(r.localizar(c.livre));
        ui_.clear();
        ui_.yes();
        EXPECT_TRUE(r.excluir());
        EXPECT_EQ(contar(QString::fromLatin1(c.restam)), 1);
        ui_.clear();
    }
    banco().execute(QStringLiteral("delete from TBLIQUIDACAO"));
}

} // namespace
