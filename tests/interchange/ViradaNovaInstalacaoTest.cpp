// The road of a city whose first year in the program is 2020, as the
// README's year's end tells it: the generated 2020 with its journal
// written; 2021 from a new installation over the unit's data folder; in
// 2021 the registries typed as on the first day through the program's
// functions (the managing units, the organs, and the chart's bank,
// extra-budget, restos and converter accounts with the codes and
// descriptions they had); then the imports in the README's order. The
// restos import before the creditors refuses naming the debt a resto needs
// and what to import first; after "Fornecedores - 2020" the restos arrive
// with their debts under 2020's identifiers, and every account of classes 1
// and 2 of 2021's month 00 is 2020's closing, to the cent.
#include "AnosExercicioAnteriorTeste.h"
#include "AnosGeradosTeste.h"
#include "GeradorAno.h"
#include "LinhasConsulta.h"
#include "ScriptedInteraction.h"
#include "TempProgramFolder.h"

#include "accounting/lancamentos/GeracaoLancamentos.h"
#include "core/Contexto.h"
#include "db/Database.h"
#include "db/Query.h"
#include "interchange/FornecedoresAnterior.h"
#include "interchange/RestosAPagarAnterior.h"
#include "interchange/RotinaAnoAnterior.h"
#include "interchange/SaldosExercicioAnterior.h"
#include "registries/PlanoContas.h"
#include "registries/Registry.h"
#include "registries/RegistrosOrcamento.h"
#include "shell/Bancos.h"
#include "shell/CadastroEmpresa.h"
#include "shell/PrimeiraInstalacao.h"
#include "shell/TdmAnoAnterior.h"

#include <QDir>
#include <QSet>
#include <gtest/gtest.h>
#include <map>
#include <memory>

namespace tavrin::test {

namespace {

// The commitments of 2020 that name a consolidated debt and are left
// unpaid (their value less annulments and payments net of reversals): the
// restos of 2020 that need their debt in 2021.
const char* const kEmpenhosDeDividaEmAberto = R"(
select e.NEMP, e.DIVIDACONSOLIDADA from TBEMPENHO e
 where e.DIVIDACONSOLIDADA is not null
   and e.VALOR - coalesce((select sum(a.VALOR) from TBESTORNOEMP a where a.EMPENHO = e.NEMP), 0)
       - coalesce((select sum(iif(c.TPLANCAMENTO = 1, c.VL_EMP, -c.VL_EMP)) from TBCAIXA c
                    where c.NEMP = e.NEMP and c.RD = 2 and c.OE = 1 and c.TPLANCAMENTO in (1, 2)), 0) > 0
 order by 1)";

class ViradaNovaInstalacao : public ::testing::Test {
protected:
    void SetUp() override
    {
        pasta_ = std::make_unique<TempProgramFolder>();
        dados_ = pasta_->path() + QStringLiteral("Dados/");
        QDir().mkpath(dados_ + QStringLiteral("01/2020"));
        abrirBancoGuardado(anterior_, caminho(2020), QStringLiteral("virada-instalacao/2020/diario"), [&] {
            gerador::ParametrosGeracao p = gerador::ParametrosGeracao::pequeno(1);
            p.ano = 2020;
            abrirAnoGerado(anterior_, caminho(2020), p);
            ctx().VersaoReceita = QString::number(kVersaoReceitaPadrao);
            const ResultadoGeracao r =
                gerarLancamentosContabeis(anterior_, ModoGeracao::AteCompetencia, Competencia(12, 2020));
            ASSERT_FALSE(r.falhou) << r.texto.toStdString();
        });
        anterior_.disconnect();
        // The new installation of 2021, in a program folder of its own, over
        // the folder that holds the unit's folder 01.
        ctx().iniciar();
        ctx().PastaPrograma = pasta_->path();
        CriarInstalacao({QStringLiteral("Ana Lima"), QStringLiteral("529.982.247-25"), QStringLiteral("s3nha"),
                         QStringLiteral("s3nha"), QStringLiteral("Prefeitura Municipal de Sao Bento do Oriente"),
                         QStringLiteral("Sao Bento do Oriente"), QStringLiteral("PARAÍBA"), dados_,
                         QStringLiteral("2021")});
        BancoAcesso().disconnect();
        anterior_.connect(caminho(2020));
        BancoAno().connect(caminho(2021));
        ContextoTrabalho& c = ctx();
        c.NivelAcesso = 1;
        c.AnoExercicio = QStringLiteral("2021");
        c.CompetenciaAtual = QStringLiteral("012021");
        c.PastaExercicio = dados_ + QStringLiteral("01/2021/");
        c.IdUnidadeTrabalho = QStringLiteral("01");
        c.CpfOperador = QStringLiteral("52998224725");
        c.NomeOperador = QStringLiteral("ANA");
        c.VersaoFonte = QStringLiteral("2");
        c.VersaoReceita = QString::number(kVersaoReceitaPadrao);
        c.ServidorBanco.clear();
        c.ModoOperacao = 2;
    }
    void TearDown() override
    {
        BancoAno().disconnect();
        anterior_.disconnect();
        pasta_.reset();
    }

    QString caminho(int ano) const
    {
        return dados_ + QStringLiteral("01/") + QString::number(ano) + QStringLiteral("/DBKVEL.FDB");
    }

    // The managing units of 2020 typed in the unit window: the one the
    // installation wrote completed as the first, the others included.
    void cadastrarUnidades()
    {
        db::Query q(anterior_);
        q.setSql(QStringLiteral("select * from TBEMPRESA order by iif(UND_GESTORA = '201001', 0, 1), UND_GESTORA"));
        bool primeira = true;
        for (q.open(); !q.eof(); q.next()) {
            CadastroEmpresa cad(BancoAno());
            cad.abrir();
            if (primeira)
                cad.alterar();
            else
                cad.incluir();
            primeira = false;
            db::Dataset& e = cad.empresas();
            for (const char* c :
                 {"CNPJ", "RAZSOC", "UND_GESTORA", "NOMERESUMIDO", "RUA", "BAIRRO", "CIDADE", "CEP", "UF",
                  "CODMUNICIPIO", "GESTOR", "CPF_GESTOR", "CONTADOR", "CRC", "MSC_PO", "NOMERESP", "CPFRESP"})
                if (!q.field(QString::fromLatin1(c)).isNull())
                    e.setValue(QString::fromLatin1(c), q.field(QString::fromLatin1(c)));
            e.setValue(QStringLiteral("PREFEITO"), QStringLiteral("PREFEITO MUNICIPAL"));
            ScriptedInteraction s;
            s.yes();
            ASSERT_TRUE(cad.gravar({})) << q.field(QStringLiteral("UND_GESTORA")).asString().toStdString() << " "
                                        << s.messages().join(u'\n').toStdString();
        }
    }

    // The organs of 2020 typed in their window, "Grupo Distinto" as they had it.
    void cadastrarOrgaos()
    {
        const RegistryDef def = registroOrgao();
        Registry r(def);
        r.abrir();
        db::Query q(anterior_);
        q.setSql(QStringLiteral("select * from TBORGAO order by CODIGO"));
        for (q.open(); !q.eof(); q.next()) {
            ASSERT_TRUE(r.incluir());
            for (const CampoRegistro& c : def.campos)
                if (c.entrada != Entrada::Opcao && c.entrada != Entrada::Leitura && c.nome != QLatin1String("DATACAD"))
                    r.definir(c.nome, q.field(c.nome));
            ScriptedInteraction s;
            s.yes().yes();
            ASSERT_TRUE(r.gravar()) << q.field(QStringLiteral("CODIGO")).asString().toStdString() << " "
                                    << s.messages().join(u'\n').toStdString();
        }
    }

    // An account of 2020 typed in the chart with its code ("Incluir" with
    // the code given), its description and its fontes; `ajustar` changes
    // what the user types otherwise. The code written.
    int cadastrarConta(int codigo, const std::function<void(ContaPlano&)>& ajustar = {}, bool mesmoCodigo = true)
    {
        const std::optional<ContaPlano> c = lerConta(anterior_, codigo);
        EXPECT_TRUE(c.has_value()) << codigo;
        if (!c)
            return 0;
        GravacaoConta g{ModoConta::Inclusao, *c, fontesDaConta(anterior_, codigo),
                        mesmoCodigo ? std::optional<QString>(QString::number(codigo)) : std::nullopt};
        g.conta.COD_EXERCANT.reset();
        if (!mesmoCodigo)
            g.conta.CODIGO = 0;
        if (ajustar)
            ajustar(g.conta);
        ScriptedInteraction s;
        s.yes();
        EXPECT_TRUE(gravarConta(BancoAno(), g)) << codigo << " " << s.messages().join(u'\n').toStdString();
        return g.conta.CODIGO;
    }

    // The README's chart of 2021: the bank and extra-budget accounts and the
    // converter of 2020; the restos of 2020 on accounts of their own, the
    // restos accounts of 2020 kept for the older restos ("Restos a Pagar -
    // Outros Exercícios").
    void cadastrarPlano()
    {
        for (const QString& codigo :
             linhasConsulta(anterior_, QStringLiteral("select CODIGO from TBPCONTAS where TIPOCONTA in ('1', '5') or "
                                                      "CONTABIL_PCASP = '237110200' order by CODIGO")))
            cadastrarConta(codigo.toInt());
        for (const QString& codigo : linhasConsulta(
                 anterior_, QStringLiteral("select CODIGO from TBPCONTAS where EXTRAORC = 4 order by CODIGO"))) {
            cadastrarConta(codigo.toInt(), [](ContaPlano& c) { c.EXTRAORC = 5; });
            cadastrarConta(
                codigo.toInt(),
                [](ContaPlano& c) {
                    c.DESCRICAO = c.DESCRICAO.replace(QStringLiteral("RESTOS A PAGAR"), QStringLiteral("RP 2020"));
                    c.ANO_RP = QStringLiteral("2020");
                },
                false);
        }
    }

    std::unique_ptr<TempProgramFolder> pasta_;
    QString dados_;
    db::Database anterior_;
};

TEST_F(ViradaNovaInstalacao, TheRestosBringTheirDebtsAndTheNewYearOpensAtTheOldYearsClosing)
{
    // What 2020 leaves: a commitment of a consolidated debt unpaid, and a
    // debt no resto names.
    const QStringList emAberto = linhasConsulta(anterior_, QString::fromLatin1(kEmpenhosDeDividaEmAberto));
    ASSERT_FALSE(emAberto.isEmpty());
    QSet<QString> nomeadas;
    for (const QString& l : emAberto)
        nomeadas.insert(l.section(u'|', 1));
    ASSERT_LT(nomeadas.size(), anterior_.value(QStringLiteral("select count(*) from TBDIVIDACONSOLIDADA")).asInt());
    ASSERT_EQ(BancoAno().value(QStringLiteral("select count(*) from TBDIVIDACONSOLIDADA")).asInt(), 0);
    cadastrarUnidades();
    cadastrarOrgaos();
    cadastrarPlano();
    if (HasFatalFailure())
        return;

    DadosImportacao d = DadosImportacao::atual();
    d.hoje = QDate(2021, 1, 11);
    {
        ScriptedInteraction s;
        s.cancel(); // the converter the box proposes
        const std::optional<int> conversor = perguntarConversor(BancoAno());
        ASSERT_TRUE(conversor.has_value());
        ASSERT_TRUE(importarSaldosBancarios(
            anterior_, BancoAno(), paresPropostos(anterior_, BancoAno(), TipoRelacionamento::Bancarias), *conversor, d))
            << s.messages().join(u'\n').toStdString();
        ASSERT_TRUE(importarSaldosExtraorcamentarios(
            anterior_, BancoAno(), paresPropostos(anterior_, BancoAno(), TipoRelacionamento::Extraorcamentarias),
            *conversor, d))
            << s.messages().join(u'\n').toStdString();
    }
    ParametrosAnoAnterior p = ParametrosAnoAnterior::atual();
    p.backup = [](const QString&) { return ResultadoBackup::Realizado; };
    // The restos before the creditors: the debts' creditors are not there.
    {
        ScriptedInteraction s;
        s.yes().yes().yes(); // start; in January, delete the year's restos movements: yes, and sure
        importarRestosAPagarComMensagens(BancoAno(), *TdmAnoAnterior::criar(), p);
        ASSERT_EQ(s.messages().size(), 1) << s.messages().join(u'\n').toStdString();
        EXPECT_TRUE(s.messages().front().startsWith(QStringLiteral("Erro na importação!\nA Dívida Consolidada 0001 (")))
            << s.messages().front().toStdString();
        EXPECT_TRUE(s.messages().front().contains(QStringLiteral(
            "não está cadastrado neste exercício: importe \"Fornecedores - 2020\" (ou cadastre-o em Execução "
            "Orçamentária → \"Fornecedores\"). Depois, importe novamente.")))
            << s.messages().front().toStdString();
        EXPECT_EQ(BancoAno().value(QStringLiteral("select count(*) from TBRESTOSAPG")).asInt(), 0);
        EXPECT_EQ(BancoAno().value(QStringLiteral("select count(*) from TBDIVIDACONSOLIDADA")).asInt(), 0);
    }
    {
        ScriptedInteraction s;
        s.yes();
        importarFornecedoresComMensagens(BancoAno(), *TdmAnoAnterior::criar(), p);
        ASSERT_EQ(s.messages().value(0), QStringLiteral("Importação dos Fornecedores realizada com sucesso!"))
            << s.messages().join(u'\n').toStdString();
    }
    {
        ScriptedInteraction s;
        s.yes().yes().yes();
        importarRestosAPagarComMensagens(BancoAno(), *TdmAnoAnterior::criar(), p);
        ASSERT_EQ(s.messages().value(s.messages().size() - 1),
                  kMsgRestosImportados +
                      QStringLiteral("\nDívidas Consolidadas trazidas de 2020 com os seus identificadores: 2."))
            << s.messages().join(u'\n').toStdString();
    }
    // Each debt under its identifier, at what it owed at 2020's close; each
    // resto names the debt it named.
    EXPECT_EQ(linhasConsulta(BancoAno(), QStringLiteral("select ID_DIVIDA, NUMERO, ANO, FORNECEDOR, CONTABIL_PCASP "
                                                        "from TBDIVIDACONSOLIDADA order by 1")),
              linhasConsulta(anterior_, QStringLiteral("select ID_DIVIDA, NUMERO, ANO, FORNECEDOR, CONTABIL_PCASP "
                                                       "from TBDIVIDACONSOLIDADA order by 1")));
    EXPECT_EQ(linhasConsulta(BancoAno(), QStringLiteral("select NEMP, DIVIDACONSOLIDADA from TBRESTOSAPG where "
                                                        "DIVIDACONSOLIDADA is not null order by 1")),
              linhasConsulta(anterior_, QString::fromLatin1(kEmpenhosDeDividaEmAberto)));
    {
        ScriptedInteraction s;
        s.cancel();
        const std::optional<int> conversor = perguntarConversor(BancoAno());
        ASSERT_TRUE(conversor.has_value());
        TdmAnoAnterior dm;
        ASSERT_TRUE(importarSaldosNaoCirculante(anterior_, dm.cdsGrupoLCAtivoNaoCirculante.commandText(), BancoAno(),
                                                *conversor, d))
            << s.messages().join(u'\n').toStdString();
    }
    const ResultadoGeracao r = gerarLancamentosContabeis(BancoAno(), ModoGeracao::AteCompetencia, Competencia(1, 2021));
    ASSERT_FALSE(r.falhou) << r.texto.toStdString();

    // Every account of classes 1 and 2 by managing unit (the net equity,
    // which takes the other side of every opening on the converter's unit,
    // as a whole).
    const QString porUnidade = QStringLiteral("CONTABIL || ' ' || UND_GESTORA");
    const QString foraPl = QStringLiteral("CONTABIL not starting with '23'");
    const std::map<QString, Currency> fechamento = saldosClasses12(anterior_, porUnidade, foraPl);
    ASSERT_TRUE(fechamento.count(QStringLiteral("222110298 201001")));
    EXPECT_EQ(textoValores(saldosClasses12(BancoAno(), porUnidade, QStringLiteral("MMAA = '002021' and ") + foraPl)),
              textoValores(fechamento));
    const QString pl = QStringLiteral("CONTABIL starting with '23'");
    EXPECT_EQ(
        textoValores(saldosClasses12(BancoAno(), QStringLiteral("'23'"), QStringLiteral("MMAA = '002021' and ") + pl)),
        textoValores(saldosClasses12(anterior_, QStringLiteral("'23'"), pl)));
}

} // namespace

} // namespace tavrin::test
