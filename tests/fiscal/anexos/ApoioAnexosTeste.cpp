#include "ApoioAnexosTeste.h"
#include "AnosGeradosTeste.h"

#include "GeradorAno.h"
#include "core/Contexto.h"
#include "db/Query.h"
#include "fiscal/anexos/TabelaAnexos.h"
#include "report/Render.h"
#include "report/Report.h"
#include "shell/Bancos.h"
#include "shell/CriacaoBancoAno.h"

#include <QProcess>
#include <QTemporaryDir>

namespace tavrin::test {

std::unique_ptr<TempProgramFolder> AnoGeradoFiscal::pasta_;

void AnoGeradoFiscal::SetUpTestSuite()
{
    pasta_ = std::make_unique<TempProgramFolder>();
    if (BancoAno().connected())
        BancoAno().disconnect();
    gerador::ParametrosGeracao p = gerador::ParametrosGeracao::pequeno(7);
    p.receitasFiscais = true;
    abrirAnoGerado(BancoAno(), pasta_->path() + QStringLiteral("ano-gerado-fiscal.fdb"), p);
}

void AnoGeradoFiscal::TearDownTestSuite()
{
    BancoAno().disconnect();
    pasta_.reset();
}

ContextoAnexo AnoGeradoFiscal::contexto(const QString& competencia, bool anual)
{
    ctx().CpfOperador = kCpfAnoGerado;
    ctx().CompetenciaAtual = competencia;
    ctx().VersaoReceita = QString::number(gerador::kVersaoReceitaFiscal);
    BancoAno().execute(anual ? QStringLiteral("update TBINFOR_REORGF set BM_FIM = :f, AN_FIM = :f")
                             : QStringLiteral("update TBINFOR_REORGF set BM_FIM = :f"),
                       {{"f", competencia}});
    return contextoAnexoAtual(BancoAno());
}

void cadastrarReceita(db::Database& banco, const char* codigo, const char* stn)
{
    banco.execute(
        QStringLiteral("insert into TBRECEITA (CODIGO, DESCR, CODIGOSTN, VERSAO) values (:c, 'RECEITA', :s, :v)"),
        {{"c", QString::fromLatin1(codigo)}, {"s", QString::fromLatin1(stn)}, {"v", kVersaoReceitaPadrao}});
}

std::vector<LinhaGravada> linhasGravadas(db::Database& banco, int relatorio, const QString& cpf, const QString& ordem)
{
    db::Query q(banco);
    q.setSql(
        QStringLiteral("select * from TBREL_CONTABIL where RELATORIO = :r and OPERADOR = :o order by %1").arg(ordem));
    q.bind(QStringLiteral("r"), relatorio);
    q.bind(QStringLiteral("o"), cpf);
    q.open();
    std::vector<LinhaGravada> ls;
    for (; !q.eof(); q.next()) {
        LinhaGravada l;
        l.seq = q.field(QStringLiteral("SEQUENCIA")).asInt();
        l.sit = q.field(QStringLiteral("SIT")).asString();
        l.tipo = q.field(QStringLiteral("TIPO")).asString();
        l.ref = q.field(QStringLiteral("REFERENCIA1")).asString();
        l.desc = q.field(QStringLiteral("DESC1")).asString();
        l.funcao = q.field(QStringLiteral("FUNCAO")).asString();
        l.subfuncao = q.field(QStringLiteral("SUBFUNCAO")).asString();
        for (int k = 0; k < 12; ++k) {
            const db::Value v = q.field(QStringLiteral("VALOR%1").arg(k + 1, 2, 10, QLatin1Char('0')));
            if (!v.isNull())
                l.v[std::size_t(k)] = v.asCurrency();
        }
        ls.push_back(l);
    }
    return ls;
}

Caixa caixaReceita(int codigo, const char* receita, const char* valor, const char* mmaa, int tipo, int tpl)
{
    Caixa c;
    c.codigo = codigo;
    c.codReceita = QString::fromLatin1(receita);
    c.valor = QString::fromLatin1(valor);
    c.mmaa = QString::fromLatin1(mmaa);
    c.tipoLanRec = tipo;
    c.tpLancamento = tpl;
    return c;
}

void inserir(db::Database& banco, const DotacaoTeste& d)
{
    banco.execute(
        QStringLiteral("insert into TBLOADESPESAS (CONTROLE, ORGAO, FUNCAO, SUBFUNCAO, PROGRAMA, ACAO, NDESP, FONTE, "
                       "VL_PROPOSTA, VL_LEIATUAL, OV, FS, ANOLOA) values (:controle, :orgao, :funcao, :subfuncao, "
                       "'0002', '2001', :ndesp, :fonte, :lei, :lei, :ov, :fs, :ano)"),
        {{"controle", d.controle},
         {"orgao", d.orgao},
         {"funcao", d.funcao},
         {"subfuncao", d.subfuncao},
         {"ndesp", d.ndesp},
         {"fonte", d.fonte},
         {"lei", d.valor},
         {"ov", d.ov},
         {"fs", d.fs},
         {"ano", d.ano}});
}

void inserir(db::Database& banco, const EmpenhoTeste& e)
{
    banco.execute(
        QStringLiteral(
            "insert into TBEMPENHO (NEMP, DATA, FORNECEDOR, ORGAO, FUNCAO, SUBFUNCAO, PROGRAMA, ACAO, NDESP, FONTE, "
            "SUBELEMENTO, TPCREDOR, TPSERVICO, TPEMPENHO, TPMETA, VALOR, VL_SDFICHA, OBRA, BENS, MMAA, DATACAD, "
            "ANOLOA, OPERADOR) values (:nemp, :data, '11222333000181', :orgao, :funcao, :subfuncao, '0002', '2001', "
            ":ndesp, :fonte, '00', 2, 1, '1', 'N', :valor, 0, 'N', 'N', :mmaa, :cadastro, '2021', '52998224725')"),
        {{"nemp", e.nemp},
         {"data", e.data},
         {"orgao", e.orgao},
         {"funcao", e.funcao},
         {"subfuncao", e.subfuncao},
         {"ndesp", e.ndesp},
         {"fonte", e.fonte},
         {"valor", e.valor},
         {"mmaa", e.mmaa},
         {"cadastro", e.cadastro}});
}

void inserir(db::Database& banco, const LiquidacaoTeste& l)
{
    banco.execute(QStringLiteral("insert into TBLIQUIDACAO (CODIGO, EMPENHO, ANO, DATA, VALOR, ORGAO, MMAA, DATACAD, "
                                 "OPERADOR, PARCELA) values (:c, :e, '2021', :d, :v, :o, :m, :d, '52998224725', :c)"),
                  {{"c", l.codigo}, {"e", l.nemp}, {"d", l.data}, {"v", l.valor}, {"o", l.orgao}, {"m", l.mmaa}});
}

void inserir(db::Database& banco, const PrevisaoTeste& p)
{
    banco.execute(QStringLiteral("insert into TBLOARECEITA (CODIGO, VL_PROPOSTA, VL_LEIATUAL, ANOLOA, UND_GESTORA, "
                                 "FONTE, TIPO_LANC, VERSAO_REC) values (:c, :v, :v, :a, :u, :f, :t, :versao)"),
                  {{"c", p.codigo},
                   {"v", p.valor},
                   {"a", p.ano},
                   {"u", p.unidade},
                   {"f", p.fonte},
                   {"t", p.tipo},
                   {"versao", p.versao}});
}

::testing::AssertionResult construirAnexo(db::Database& banco, const ContextoAnexo& c, int relatorio, EdicaoRREO e)
{
    const ConstrutorAnexoRREO* construtor = construtorAnexoRREO(relatorio, e);
    if (!construtor)
        return ::testing::AssertionFailure()
               << "sem construtor do relatório " << relatorio << " na edição " << anoDaEdicao(e);
    (*construtor)(banco, c, e);
    return ::testing::AssertionSuccess();
}

std::unique_ptr<report::FramedReport> layoutAnexo(db::Database& banco, const ContextoAnexo& c, EdicaoRREO e,
                                                  const QString& classe,
                                                  std::shared_ptr<report::MemoryRowSource> linhas)
{
    const FabricaLayoutRREO* fabrica = layoutAnexoRREO(classe);
    if (!fabrica)
        return nullptr;
    return (*fabrica)(DadosLayoutRREO{banco, c, e, std::move(linhas)});
}

QString textoImpresso(const report::Document& documento, LeituraPdf leitura)
{
    QTemporaryDir pasta;
    const QString pdf = pasta.filePath(QStringLiteral("anexo.pdf"));
    EXPECT_TRUE(report::writePdf(documento, pdf));
    QStringList argumentos{QStringLiteral("-enc"), QStringLiteral("UTF-8"), pdf, QStringLiteral("-")};
    if (leitura == LeituraPdf::Linhas)
        argumentos.prepend(QStringLiteral("-layout"));
    QProcess p;
    p.start(QStringLiteral("pdftotext"), argumentos);
    EXPECT_TRUE(p.waitForFinished(30000));
    EXPECT_EQ(p.exitCode(), 0);
    return QString::fromUtf8(p.readAllStandardOutput());
}

QString textoImpresso(report::Report& relatorio, LeituraPdf leitura)
{
    return textoImpresso(relatorio.prepare(), leitura);
}

} // namespace tavrin::test
