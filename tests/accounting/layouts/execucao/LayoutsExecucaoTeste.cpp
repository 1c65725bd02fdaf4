#include "LayoutsExecucaoTeste.h"

#include "PdfTools.h"
#include "core/Contexto.h"
#include "report/Render.h"

namespace tavrin::test {

void LayoutsExecucaoTeste::SetUp()
{
    // The rows that refer to commitments and restos a pagar go before them.
    for (const char* t : {"TBESTORNOLIQ", "TBLIQUIDACAO", "TBCANCEL_RESTOS", "TBLIQUIDACAO_RP", "TBREL01", "TBDESPFOR",
                          "TBOBRA", "TBBENS", "TBCONVENIO"})
        banco().execute(QStringLiteral("delete from %1").arg(QLatin1String(t)));
    BancoAnoTeste::SetUp();
    ctx().CompetenciaAtual = QStringLiteral("032021");
    ctx().CpfOperador = QStringLiteral("52998224725");
    banco().execute(QStringLiteral("delete from TBORGAO where CODIGO not in ('02001', '03001', '04001')"));
    banco().execute(QStringLiteral("delete from TBACAO where CODIGO <> '2001'"));
    banco().execute(QStringLiteral("delete from TBPCONTAS where CODIGO not in (10, 11, 20, 30, 40, 50)"));
    // The classification codes the tests' appropriations use.
    const char* registros[] = {
        "update or insert into TBNDESP (CODIGO, DESCR) values ('3390390000', 'SERVICOS DE TERCEIROS') matching "
        "(CODIGO)",
        "update or insert into TBNDESP (CODIGO, DESCR) values ('3390360000', 'LOCACAO') matching (CODIGO)",
        "update or insert into TBNDESP (CODIGO, DESCR) values ('4490520000', 'EQUIPAMENTOS') matching (CODIGO)",
        "update or insert into TBFUNCAO (CODIGO, DESCR) values ('10', 'SAUDE') matching (CODIGO)",
        "update or insert into TBSUBFUNCAO (CODIGO, DESCR) values ('123', 'ADMINISTRACAO FINANCEIRA') matching "
        "(CODIGO)",
        "update or insert into TBPROGRAMA (CODIGO, DESCR, TIPO) values ('0003', 'FINANCAS', 1) matching (CODIGO)",
        "update or insert into TBPROGRAMA (CODIGO, DESCR, TIPO) values ('0000', 'OPERACOES ESPECIAIS', 1) matching "
        "(CODIGO)",
    };
    for (const char* r : registros)
        banco().execute(QString::fromUtf8(r));
    pasta = std::make_unique<QTemporaryDir>();
}

void LayoutsExecucaoTeste::TearDown()
{
    pasta.reset();
}

void LayoutsExecucaoTeste::dotacaoEm(const Chave& k, const QString& lei, int sequencia, const QString& ov,
                                     const QString& fs)
{
    banco().execute(
        QStringLiteral("insert into TBLOADESPESAS (CONTROLE, ORGAO, FUNCAO, SUBFUNCAO, PROGRAMA, ACAO, NDESP, FONTE, "
                       "VL_PROPOSTA, VL_LEIATUAL, OV, FS, ANOLOA, SEQUENCIA) values ('000001', :orgao, :funcao, "
                       ":subfuncao, :programa, :acao, :ndesp, :fonte, :lei, :lei, :ov, :fs, '2021', :seq)"),
        {{"orgao", k.orgao},
         {"funcao", k.funcao},
         {"subfuncao", k.subfuncao},
         {"programa", k.programa},
         {"acao", k.acao},
         {"ndesp", k.ndesp},
         {"fonte", k.fonte},
         {"lei", dinheiro(lei)},
         {"ov", ov},
         {"fs", fs},
         {"seq", sequencia}});
}

void LayoutsExecucaoTeste::empenhoEm(int nemp, const Chave& k, const QString& valor, const QString& mmaa)
{
    empenho(nemp, valor, mmaa, k.ndesp);
    banco().execute(QStringLiteral("update TBEMPENHO set ORGAO = :orgao, FUNCAO = :funcao, SUBFUNCAO = :subfuncao, "
                                   "PROGRAMA = :programa, ACAO = :acao, FONTE = :fonte where NEMP = :nemp"),
                    {{"orgao", k.orgao},
                     {"funcao", k.funcao},
                     {"subfuncao", k.subfuncao},
                     {"programa", k.programa},
                     {"acao", k.acao},
                     {"fonte", k.fonte},
                     {"nemp", nemp}});
}

void LayoutsExecucaoTeste::liquidacao(int codigo, int nemp, const QString& valor, const QString& mmaa)
{
    banco().execute(QStringLiteral("insert into TBLIQUIDACAO (CODIGO, EMPENHO, PARCELA, ANO, DATA, VALOR, ORGAO, MMAA, "
                                   "DATACAD, OPERADOR) values (:c, :nemp, :c, '2021', :data, :valor, '02001', :mmaa, "
                                   ":data, '1')"),
                    {{"c", codigo},
                     {"nemp", nemp},
                     {"data", QDate(2021, mmaa.left(2).toInt(), 12)},
                     {"valor", dinheiro(valor)},
                     {"mmaa", mmaa}});
}

void LayoutsExecucaoTeste::estornoLiquidacao(int codigo, int nemp, const QString& valor, const QString& mmaa,
                                             int parcela)
{
    banco().execute(
        QStringLiteral("insert into TBESTORNOLIQ (CODIGO, EMPENHO, ORGAO, LIQUIDACAO, PARCELA, DATA, VALOR, "
                       "MMAA, MOTIVO, DATACAD, OPERADOR) values (:c, :nemp, '02001', :p, :p, :data, :valor, "
                       ":mmaa, 'ESTORNO', :data, '1')"),
        {{"c", codigo},
         {"nemp", nemp},
         {"p", parcela},
         {"data", QDate(2021, mmaa.left(2).toInt(), 13)},
         {"valor", dinheiro(valor)},
         {"mmaa", mmaa}});
}

void LayoutsExecucaoTeste::pagamento(int codigo, int nemp, const QString& valor, int tpl, const QString& mmaa, int dia,
                                     int conta)
{
    Caixa c;
    c.codigo = codigo;
    c.rd = 2;
    c.oe = 1;
    c.dc = QStringLiteral("-");
    c.tpLancamento = tpl;
    c.valor = c.vlEmp = valor;
    c.nemp = nemp;
    c.mmaa = mmaa;
    c.codConta = conta;
    c.data = QDate(2021, mmaa.left(2).toInt(), dia);
    caixa(c);
}

void LayoutsExecucaoTeste::orgao(const QString& codigo, const QString& descr, int grupo, const QString& ug)
{
    banco().execute(QStringLiteral("insert into TBORGAO (CODIGO, DESCR, GRUPO_CONT, AUTARQUIA, PODER, UND_GESTORA, "
                                   "INCORPORADO) values (:c, :d, :g, 'N', '1', :ug, 'N')"),
                    {{"c", codigo}, {"d", descr}, {"g", grupo}, {"ug", ug}});
}

void LayoutsExecucaoTeste::acao(const QString& codigo, const QString& tipo, const QString& descr)
{
    banco().execute(QStringLiteral("insert into TBACAO (CODIGO, TIPO, DESCR) values (:c, :t, :d)"),
                    {{"c", codigo}, {"t", tipo}, {"d", descr}});
}

QString LayoutsExecucaoTeste::linhas(report::Report& r)
{
    QString texto;
    for (const auto& p : r.prepare().pages)
        for (const auto& op : p.ops)
            if (op.kind == report::DrawOp::Kind::Text)
                texto += op.text + QLatin1Char('|');
    return texto;
}

QString LayoutsExecucaoTeste::pdf(report::Report& r, const QString& nome)
{
    const QString arquivo = pasta->filePath(nome + QStringLiteral(".pdf"));
    EXPECT_TRUE(report::writePdf(r.prepare(), arquivo));
    return pdfText(arquivo);
}

} // namespace tavrin::test
