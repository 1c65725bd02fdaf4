// The Lei 4.320 blocks of contas_anuais.xml on the 2021 fixture year: the
// listings' trees of organs, units, functions and programmes, the economic
// categories, the natures of expense, the revenue levels and the credits by
// unit, each file read back and checked against the schema.
#include "BancoTeste.h"
#include "LeituraXML.h"

#include "db/Query.h"
#include "exports/siai/xml/BlocosLei4320.h"
#include "exports/siai/xml/ContasAnuaisXML.h"

namespace tavrin::test {

namespace {

const QString kCpfOperador = QStringLiteral("52998224725");
const QString kCpfOutroOperador = QStringLiteral("11144477735");

struct Dotacao {
    const char* orgao;
    const char* funcao;
    const char* subfuncao;
    const char* programa;
    const char* acao;
    const char* ndesp;
    const char* fonte;
    const char* executado; // VL_VEMES; VL_VEATMES gets 0
    const char* ov = "O";
    const char* suplementar = "0.00";
    const char* especial = "0.00";
    const char* extraordinario = "0.00";
};

class ContasAnuaisLei4320 : public BancoAnoTeste {
protected:
    static void SetUpTestSuite()
    {
        BancoAnoTeste::SetUpTestSuite();
        for (const char* l : {
                 // A unit of organ 02 whose PODER differs from 02001's, and organ 99.
                 "insert into TBORGAO (CODIGO, DESCR, GRUPO_CONT, AUTARQUIA, PODER, UND_GESTORA, INCORPORADO) "
                 "values ('02002', 'SECRETARIA DE SAUDE', 1, 'N', '2', '201001', 'N')",
                 "insert into TBORGAO (CODIGO, DESCR, GRUPO_CONT, AUTARQUIA, PODER, UND_GESTORA, INCORPORADO) "
                 "values ('99001', 'RESERVA', 1, 'N', '2', '201001', 'N')",
                 "insert into TBACAO (CODIGO, TIPO, DESCR) values ('1001', 'P', 'CONSTRUCAO')",
                 "insert into TBACAO (CODIGO, TIPO, DESCR) values ('0001', 'E', 'AMORTIZACAO')",
                 "insert into TBPROGRAMA (CODIGO, DESCR, TIPO) values ('0003', 'SAUDE', 1)",
                 "insert into TBNDESP (CODIGO, DESCR) values ('4490520000', 'EQUIPAMENTOS')",
                 "insert into TBFUNCAO (CODIGO, DESCR) values ('02', 'JUDICIARIA')",
                 "insert into TBFUNCAO (CODIGO, DESCR) values ('10', 'SAUDE')",
                 // An action of a type that is neither project, activity nor special operation.
                 "insert into TBACAO (CODIGO, TIPO, DESCR) values ('9999', 'X', 'OUTRA')",
                 "insert into TBPROGRAMA (CODIGO, DESCR, TIPO) values ('0009', 'OUTRO', 1)",
                 "insert into TBNDESP (CODIGO, DESCR) values ('3290210000', 'JUROS')",
                 "insert into TBNDESP (CODIGO, DESCR) values ('3390300001', 'MATERIAL DETALHADO')",
                 // A code of an earlier revenue edition only.
                 "insert into TBRECEITA (CODIGO, DESCR, VERSAO) values ('1718010101', 'ANTIGA', 1)",
                 // An STN code with a zero in its seventh digit.
                 "insert into TBRECEITA_STNTCE (CODIGO, DESCRICAO, ESCRITURADA, ANO) "
                 "values ('1718010101', 'TRANSFERENCIA', 'S', '2021')",
                 "insert into TBRECEITA (CODIGO, DESCR, CODIGOSTN, VERSAO) "
                 "values ('1718010100', 'TRANSFERENCIA', '1718010101', 2)",
             })
            banco().execute(QString::fromLatin1(l));
    }

    void SetUp() override
    {
        BancoAnoTeste::SetUp();
        for (const char* t : {"TBREL01", "TBDESPFOR", "TBRECFOR", "TBREL_CONTABIL"})
            banco().execute(QStringLiteral("delete from %1").arg(QLatin1String(t)));
        banco().execute(QStringLiteral("update TBNOTAS set ULTIMA_ATUALIZACAO = 99"));
        ctx().CpfOperador = kCpfOperador;
        ctx().CompetenciaAtual = QStringLiteral("122021");
        controle_ = 0;
    }

    static void dotar(const Dotacao& d)
    {
        auto v = [](const char* t) { return db::Value(dinheiro(QString::fromLatin1(t))); };
        banco().execute(
            QStringLiteral("insert into TBLOADESPESAS (CONTROLE, ORGAO, FUNCAO, SUBFUNCAO, PROGRAMA, ACAO, NDESP, "
                           "FONTE, VL_PROPOSTA, VL_LEIATUAL, VL_VEMES, VL_VEATMES, VL_SUP, VL_ESP, VL_EXT, OV, FS, "
                           "ANOLOA) values (:controle, :orgao, :funcao, :subfuncao, :programa, :acao, :ndesp, "
                           ":fonte, 0, 0, :executado, 0, :sup, :esp, :ext, :ov, 'F', '2021')"),
            {{"controle", QStringLiteral("%1").arg(++controle_, 6, 10, QLatin1Char('0'))},
             {"orgao", QString::fromLatin1(d.orgao)},
             {"funcao", QString::fromLatin1(d.funcao)},
             {"subfuncao", QString::fromLatin1(d.subfuncao)},
             {"programa", QString::fromLatin1(d.programa)},
             {"acao", QString::fromLatin1(d.acao)},
             {"ndesp", QString::fromLatin1(d.ndesp)},
             {"fonte", QString::fromLatin1(d.fonte)},
             {"executado", v(d.executado)},
             {"sup", v(d.suplementar)},
             {"esp", v(d.especial)},
             {"ext", v(d.extraordinario)},
             {"ov", QString::fromLatin1(d.ov)}});
    }

    static void orcar(const char* codigo, const char* unidade, int tipoLanc, const char* valor, int versao = 2)
    {
        banco().execute(QStringLiteral("insert into TBLOARECEITA (CODIGO, VL_PROPOSTA, VL_LEIATUAL, ANOLOA, "
                                       "UND_GESTORA, FONTE, TIPO_LANC, VERSAO_REC) values (:codigo, 0, :valor, "
                                       "'2021', :unidade, '001', :tipo, :versao)"),
                        {{"codigo", QString::fromLatin1(codigo)},
                         {"valor", dinheiro(QString::fromLatin1(valor))},
                         {"unidade", QString::fromLatin1(unidade)},
                         {"tipo", tipoLanc},
                         {"versao", versao}});
    }

    static void despFor(const char* codigo, const char* mes, const char* ateMes)
    {
        banco().execute(QStringLiteral("insert into TBDESPFOR (CODIGO, REL, VLEMPMES, VLEMPATEMES) values "
                                       "(:codigo, '200', :mes, :ate)"),
                        {{"codigo", QString::fromLatin1(codigo)},
                         {"mes", dinheiro(QString::fromLatin1(mes))},
                         {"ate", dinheiro(QString::fromLatin1(ateMes))}});
    }

    static void restos(int nemp, const char* ndesp)
    {
        banco().execute(
            QStringLiteral("insert into TBRESTOSAPG (NEMP, ANO, ORGAO, FUNCAO, SUBFUNCAO, PROGRAMA, ACAO, NDESP, "
                           "FONTE, SUBELEMENTO, DATA, FORNECEDOR, HISTORICO, TPCRED, TPMETA, TPEMPENHO, MMAA, "
                           "DATACAD, VALOR_RP_P, VALOR_RP_NP, OPERADOR) values (:nemp, '2020', '02001', '04', "
                           "'122', '0002', '2001', :ndesp, '001', '00', '2020-05-10', '11222333000181', 'RESTOS', "
                           "'2', 'N', '1', '052020', '2021-01-01', 10, 0, '52998224725')"),
            {{"nemp", nemp}, {"ndesp", QString::fromLatin1(ndesp)}});
    }

    static int linhasListagens(const QString& operador)
    {
        return banco()
            .value(QStringLiteral("select count(*) from TBREL01 where OPERADOR = :o"), {{"o", operador}})
            .asInt();
    }

    // The file written and read back, valid against the schema.
    static XMLLido gerar(const QString& nome)
    {
        PastaArquivosTeste pasta(QStringLiteral("siai"), nome);
        const ParametrosContasAnuais p{pasta.path(),
                                       2021,
                                       {QStringLiteral("201001")},
                                       kCpfOperador,
                                       QStringLiteral("3.1.0"),
                                       QStringLiteral("12345678909")};
        const ResultadoContasAnuais r = GerarXMLContasAnuais(banco(), p);
        EXPECT_TRUE(r.ok) << r.falhas.join(u'\n').toStdString();
        const QString arquivo = pasta.arquivo(kArquivoContasAnuais);
        XMLLido x = lerXML(arquivo);
        EXPECT_EQ(x.erro, QString());
        EXPECT_EQ(errosEsquema(arquivo), QString());
        return x;
    }

    static int controle_;
};

int ContasAnuaisLei4320::controle_ = 0;

QStringList zeros(const QString& indentacao, int n)
{
    QStringList r;
    for (const FuncaoAnexo09& f : funcoesAnexo09())
        if (n-- > 0)
            r << indentacao + QLatin1String(f.elemento) + QStringLiteral("=0.00");
    return r;
}

QStringList comValores(const QString& indentacao, const std::map<QString, QString>& valores)
{
    QStringList r;
    for (const FuncaoAnexo09& f : funcoesAnexo09()) {
        const auto it = valores.find(QLatin1String(f.elemento));
        r << indentacao + QLatin1String(f.elemento) + u'=' +
                 (it == valores.end() ? QStringLiteral("0.00") : it->second);
    }
    return r;
}

// A programme of anexo07 and anexo08 with the amounts of each.
struct ProgramaFP {
    const char *funcao, *subfuncao, *programa, *nome;
    const char *projeto, *atividade;   // anexo07
    const char *ordinario, *vinculado; // anexo08
};

// The tree of anexo07 or anexo08 over programmes in function, subfunction and programme order.
QStringList arvoreFuncoesProgramas(const char* n, const std::vector<ProgramaFP>& programas)
{
    const QString a = QLatin1String(n);
    const bool oito = a == u"08";
    QStringList r{QStringLiteral("anexoDados") + a, QStringLiteral("  funcoesA") + a};
    QString funcao, subfuncao;
    for (const ProgramaFP& p : programas) {
        if (funcao != QLatin1String(p.funcao)) {
            r << QStringLiteral("    funcaoA") + a << QStringLiteral("      codigoFuncao=") + QLatin1String(p.funcao)
              << QStringLiteral("      subfuncoesA") + a;
            funcao = QLatin1String(p.funcao);
            subfuncao.clear();
        }
        if (subfuncao != QLatin1String(p.subfuncao)) {
            r << QStringLiteral("        subfuncaoA") + a
              << QStringLiteral("          codigoSubfuncao=") + QLatin1String(p.subfuncao)
              << QStringLiteral("          programasA") + a;
            subfuncao = QLatin1String(p.subfuncao);
        }
        r << QStringLiteral("            programaA") + a
          << QStringLiteral("              codigoPrograma=") + QLatin1String(p.programa)
          << QStringLiteral("              nomePrograma=") + QLatin1String(p.nome)
          << (oito ? QStringLiteral("              valorOrdinario=") + QLatin1String(p.ordinario)
                   : QStringLiteral("              valorProjeto=") + QLatin1String(p.projeto))
          << (oito ? QStringLiteral("              valorVinculado=") + QLatin1String(p.vinculado)
                   : QStringLiteral("              valorAtividade=") + QLatin1String(p.atividade));
    }
    return r;
}

} // namespace

TEST_F(ContasAnuaisLei4320, OrgansUnitsFunctionsAndProgrammesAreWrittenAsTrees)
{
    for (const Dotacao& d : std::vector<Dotacao>{
             {"02001", "04", "122", "0002", "2001", "3390300000", "001", "1500.50"},
             {"02001", "04", "122", "0002", "1001", "4490520000", "001", "300.00", "V"},
             // An action of no known type: the listing gives it no amount.
             {"02001", "02", "122", "0009", "9999", "3390300000", "001", "5.00"},
             {"02002", "04", "122", "0003", "2001", "3390300000", "001", "100.00", "V"},
             {"02002", "04", "122", "0003", "0001", "3290210000", "001", "20.00"},
             {"02002", "10", "122", "0002", "2001", "3390300000", "001", "50.00"},
             // Expense only in a function anexo09 has no element for.
             {"03001", "02", "122", "0002", "2001", "3390300000", "001", "40.00"},
             {"99001", "04", "122", "0002", "2001", "3390300000", "001", "7.00"},
         })
        dotar(d);
    banco().execute(QStringLiteral("insert into TBREL01 (REL, SIT, OPERADOR) values ('403', '001', :o)"),
                    {{"o", kCpfOutroOperador}});

    const XMLLido x = gerar(QStringLiteral("arvores"));
    // Organ 02 once, named after its first unit; organ 99 and function 99 never.
    EXPECT_EQ(
        x.arvore(QStringLiteral("remessa/anexo06")),
        (QStringList{
            "anexoDados06", "  orgaosA06", "    orgaoA06", "      codigoOrgao=02.0000", "      nomeOrgao=LEGISLATIVO",
            "      unidadesA06", "        unidadeA06", "          codigoUnidadeGestora=02.001",
            "          nomeUnidadeGestora=SECRETARIA DE ADMINISTRACAO", "          funcoesA06", "            funcaoA06",
            "              codigoFuncao=02", "              subfuncoesA06", "                subfuncaoA06",
            "                  codigoSubfuncao=122", "                  programasA06",
            "                    programaA06", "                      codigoPrograma=0009",
            "                      nomePrograma=OUTRO", "                      acoesA06",
            "                        acaoA06", "                          codigoAcao=9999",
            "                          nomeAcao=OUTRA", "                          valorProjeto=0.00",
            "                          valorAtividade=0.00", "            funcaoA06", "              codigoFuncao=04",
            "              subfuncoesA06", "                subfuncaoA06", "                  codigoSubfuncao=122",
            "                  programasA06", "                    programaA06",
            "                      codigoPrograma=0002", "                      nomePrograma=GESTAO",
            "                      acoesA06", "                        acaoA06",
            "                          codigoAcao=1001", "                          nomeAcao=CONSTRUCAO",
            "                          valorProjeto=300.00", "                          valorAtividade=0.00",
            "                        acaoA06", "                          codigoAcao=2001",
            "                          nomeAcao=MANUTENCAO", "                          valorProjeto=0.00",
            "                          valorAtividade=1500.50", "        unidadeA06",
            "          codigoUnidadeGestora=02.002", "          nomeUnidadeGestora=SECRETARIA DE SAUDE",
            "          funcoesA06", "            funcaoA06", "              codigoFuncao=04",
            "              subfuncoesA06", "                subfuncaoA06", "                  codigoSubfuncao=122",
            "                  programasA06", "                    programaA06",
            "                      codigoPrograma=0003", "                      nomePrograma=SAUDE",
            "                      acoesA06", "                        acaoA06",
            "                          codigoAcao=0001", "                          nomeAcao=AMORTIZACAO",
            "                          valorProjeto=0.00",
            // A special operation is neither project nor activity here.
            "                          valorAtividade=0.00", "                        acaoA06",
            "                          codigoAcao=2001", "                          nomeAcao=MANUTENCAO",
            "                          valorProjeto=0.00", "                          valorAtividade=100.00",
            "            funcaoA06", "              codigoFuncao=10", "              subfuncoesA06",
            "                subfuncaoA06", "                  codigoSubfuncao=122", "                  programasA06",
            "                    programaA06", "                      codigoPrograma=0002",
            "                      nomePrograma=GESTAO", "                      acoesA06",
            "                        acaoA06", "                          codigoAcao=2001",
            "                          nomeAcao=MANUTENCAO", "                          valorProjeto=0.00",
            "                          valorAtividade=50.00", "    orgaoA06", "      codigoOrgao=03.0000",
            "      nomeOrgao=EXECUTIVO", "      unidadesA06", "        unidadeA06",
            "          codigoUnidadeGestora=03.001", "          nomeUnidadeGestora=CAMARA MUNICIPAL",
            "          funcoesA06", "            funcaoA06", "              codigoFuncao=02",
            "              subfuncoesA06", "                subfuncaoA06", "                  codigoSubfuncao=122",
            "                  programasA06", "                    programaA06",
            "                      codigoPrograma=0002", "                      nomePrograma=GESTAO",
            "                      acoesA06", "                        acaoA06",
            "                          codigoAcao=2001", "                          nomeAcao=MANUTENCAO",
            "                          valorProjeto=0.00", "                          valorAtividade=40.00"}));

    // Each unit's 23 functions; a unit spending only in function 02 gets zeros.
    const QString i = QStringLiteral("          ");
    QStringList a09{"anexoDados09",
                    "  orgaosA09",
                    "    orgaoA09",
                    "      codigoOrgao=02.0000",
                    "      nomeOrgao=LEGISLATIVO",
                    "      unidadesA09",
                    "        unidadeA09",
                    "          codigoUnidadeGestora=02.001",
                    "          nomeUnidadeGestora=SECRETARIA DE ADMINISTRACAO"};
    a09 << comValores(i, {{"valorFuncaoAdministracao", "1800.50"}});
    a09 << "        unidadeA09"
        << "          codigoUnidadeGestora=02.002"
        << "          nomeUnidadeGestora=SECRETARIA DE SAUDE";
    // Function 04 of 02002 without its special operation of 20.00.
    a09 << comValores(i, {{"valorFuncaoAdministracao", "100.00"}, {"valorFuncaoSaude", "50.00"}});
    a09 << "    orgaoA09"
        << "      codigoOrgao=03.0000"
        << "      nomeOrgao=EXECUTIVO"
        << "      unidadesA09"
        << "        unidadeA09"
        << "          codigoUnidadeGestora=03.001"
        << "          nomeUnidadeGestora=CAMARA MUNICIPAL";
    a09 << zeros(i, 23);
    EXPECT_EQ(x.arvore(QStringLiteral("remessa/anexo09")), a09);

    // Two programmes of one subfunction together; subfunction 122 under each
    // of its functions; special operations with the activities (anexo07);
    // ordinary beside bound resources (anexo08), whatever the action.
    const std::vector<ProgramaFP> programas{
        {"02", "122", "0002", "GESTAO", "0.00", "40.00", "40.00", "0.00"},
        {"02", "122", "0009", "OUTRO", "0.00", "0.00", "5.00", "0.00"},
        {"04", "122", "0002", "GESTAO", "300.00", "1507.50", "1507.50", "300.00"},
        {"04", "122", "0003", "SAUDE", "0.00", "120.00", "20.00", "100.00"},
        {"10", "122", "0002", "GESTAO", "0.00", "50.00", "50.00", "0.00"},
    };
    EXPECT_EQ(x.arvore(QStringLiteral("remessa/anexo07")), arvoreFuncoesProgramas("07", programas));
    EXPECT_EQ(x.arvore(QStringLiteral("remessa/anexo08")), arvoreFuncoesProgramas("08", programas));

    // The listings' work rows are gone; another operator's stay.
    EXPECT_EQ(linhasListagens(kCpfOperador), 0);
    EXPECT_EQ(linhasListagens(kCpfOutroOperador), 1);
}

TEST_F(ContasAnuaisLei4320, ABudgetWithoutAppropriationsGivesEmptyLists)
{
    const XMLLido x = gerar(QStringLiteral("sem-dotacoes"));
    for (const char* n : {"06", "07", "08", "09", "11"}) {
        SCOPED_TRACE(n);
        const QString anexo = QStringLiteral("remessa/anexo") + QLatin1String(n);
        const QString lista = QLatin1String(n) == QLatin1String("11") ? QStringLiteral("unidadesDespesasA11")
                              : QLatin1String(n) == QLatin1String("07") || QLatin1String(n) == QLatin1String("08")
                                  ? QStringLiteral("funcoesA") + QLatin1String(n)
                                  : QStringLiteral("orgaosA") + QLatin1String(n);
        EXPECT_EQ(x.arvore(anexo),
                  (QStringList{QStringLiteral("anexoDados") + QLatin1String(n), QStringLiteral("  ") + lista + u'='}));
    }
    EXPECT_EQ(x.arvore(QStringLiteral("remessa/anexo02")), (QStringList{"anexoDados02", "  despesasA02="}));
    EXPECT_EQ(x.arvore(QStringLiteral("remessa/anexo10")), (QStringList{"anexoDados10", "  receitasA10="}));
    EXPECT_EQ(linhasListagens(kCpfOperador), 0);
}

TEST_F(ContasAnuaisLei4320, TheEconomicCategoriesAreTheCollectedRevenueAndTheExecutedExpense)
{
    for (const auto& [codigo, valor] : {std::pair{"1100000000", "1234.56"}, std::pair{"9100000000", "-30000.00"},
                                        std::pair{"9500000000", "-20000.00"}, std::pair{"2400000000", "10.00"}})
        banco().execute(QStringLiteral("insert into TBRECFOR (CODIGO, VALORATMES) values (:c, :v)"),
                        {{"c", QString::fromLatin1(codigo)}, {"v", dinheiro(QString::fromLatin1(valor))}});
    dotar({"02001", "04", "122", "0002", "2001", "3190110000", "001", "700.00"});
    dotar({"02001", "04", "122", "0002", "1001", "4490520000", "001", "80.00"});
    banco().execute(QStringLiteral("insert into TBREL01 (REL, SIT, OPERADOR) values ('402', '001', :o)"),
                    {{"o", kCpfOutroOperador}});

    const XMLLido x = gerar(QStringLiteral("anexo01"));
    EXPECT_EQ(x.arvore(QStringLiteral("remessa/anexo01")), (QStringList{"anexoDados01",
                                                                        "  receitaTributaria=1234.56",
                                                                        "  receitadeContribuicoes=0.00",
                                                                        "  receitaPatrimonial=0.00",
                                                                        "  receitaAgropecuaria=0.00",
                                                                        "  receitaIndustrial=0.00",
                                                                        "  receitadeServicos=0.00",
                                                                        "  transferenciasCorrentes=0.00",
                                                                        "  outrasReceitasCorrentes=0.00",
                                                                        "  receitasIntraorcamentarias=0.00",
                                                                        "  deducaoRestituicoes=0.00",
                                                                        "  deducaoTransferenciasFundeb=50000.00",
                                                                        "  outrasDeducoes=0.00",
                                                                        "  despesaPessoalEncargosSociais=700.00",
                                                                        "  despesaJurosEncargosDivida=0.00",
                                                                        "  outrasDespesasCorrentes=0.00",
                                                                        "  despesasIntraorcamentarias=0.00",
                                                                        "  receitaOperacoesCredito=0.00",
                                                                        "  receitaAlienacaoBens=0.00",
                                                                        "  receitaAmortizacaoEmprestimos=0.00",
                                                                        "  transferenciasCapital=10.00",
                                                                        "  outrasReceitasCapital=0.00",
                                                                        "  despesaInvestimentos=80.00",
                                                                        "  despesaInversoesFinanceiras=0.00",
                                                                        "  despesaAmortizacaoDivida=0.00"}));
    EXPECT_EQ(linhasListagens(kCpfOperador), 0);
    EXPECT_EQ(linhasListagens(kCpfOutroOperador), 1);
}

TEST_F(ContasAnuaisLei4320, NaturesOfExpenseAndThoseOnlyAmongRestosAPagar)
{
    struct Caso {
        const char* nome;
        std::vector<std::array<const char*, 3>> despFor; // CODIGO, VLEMPMES, VLEMPATEMES
        std::vector<const char*> restos;
        QStringList arvore;
    };
    const std::vector<Caso> casos{
        {"so-elementos",
         {{"3390300000", "10.00", "5.25"}, {"3300000000", "10.00", "5.25"}},
         {"3390300000"},
         {"anexoDados02", "  despesasA02", "    despesaA02", "      codigoDespesa=33000000", "      valorDespesa=15.25",
          "    despesaA02", "      codigoDespesa=33903000", "      valorDespesa=15.25"}},
        // A nature of restos a pagar only, twice there, written once; one that
        // also has totals is not repeated; one the registry lacks has no name.
        {"com-restos",
         {{"3390300000", "1.00", "2.00"}, {"3390399001", "3.00", "0.00"}},
         {"3390300100", "3390300100", "3390399001", "3390300000"},
         {"anexoDados02", "  despesasA02", "    despesaA02", "      codigoDespesa=33903000", "      valorDespesa=3.00",
          "  despesasAdicionaisA02", "    despesaAdicionalA02", "      codigoDespesa=33903990",
          "      nomeDespesa=", "      valorDespesa=3.00", "    despesaAdicionalA02", "      codigoDespesa=33903001",
          "      nomeDespesa=", "      valorDespesa=0.00"}},
        {"sem-totais",
         {},
         {"3390300100"},
         {"anexoDados02", "  despesasA02=", "  despesasAdicionaisA02", "    despesaAdicionalA02",
          "      codigoDespesa=33903001", "      nomeDespesa=", "      valorDespesa=0.00"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        banco().execute(QStringLiteral("delete from TBDESPFOR"));
        banco().execute(QStringLiteral("delete from TBRESTOSAPG"));
        for (const auto& d : c.despFor)
            despFor(d[0], d[1], d[2]);
        int nemp = 0;
        for (const char* n : c.restos)
            restos(++nemp, n);
        EXPECT_EQ(gerar(QString::fromLatin1(c.nome)).arvore(QStringLiteral("remessa/anexo02")), c.arvore);
    }
}

TEST_F(ContasAnuaisLei4320, RevenueLevelsBudgetedBesideCollectedInTheUpdatesScope)
{
    // A code whose STN code has a zero in its seventh digit: levels 1, 2, 3,
    // 4, 6 and 8, the seventh padding to the sixth.
    orcar("1718010100", "201001", 1, "1000.00");
    orcar("1718010100", "401001", 1, "500.00"); // an incorporated body
    caixa({.codigo = 1, .valor = QStringLiteral("300.00"), .codReceita = QStringLiteral("1718010100")});
    caixa({.codigo = 2, .valor = QStringLiteral("50.00"), .tipoLanRec = 3, .codReceita = QStringLiteral("1718010100")});
    caixa({.codigo = 3, .codConta = 40, .valor = QStringLiteral("70.00"), .codReceita = QStringLiteral("1718010100")});
    auto niveis = [](const char* orcado, const char* arrecadado) {
        QStringList r{"anexoDados10", "  receitasA10"};
        for (const char* codigo : {"1000000000", "1700000000", "1710000000", "1718000000", "1718010000", "1718010100"})
            r << "    receitaA10" << QStringLiteral("      codigoReceita=") + QLatin1String(codigo)
              << QStringLiteral("      valorOrcado=") + QLatin1String(orcado)
              << QStringLiteral("      valorArrecadado=") + QLatin1String(arrecadado);
        return r;
    };
    EXPECT_EQ(gerar(QStringLiteral("anexo10-99")).arvore(QStringLiteral("remessa/anexo10")),
              niveis("1500.00", "320.00"));
    banco().execute(QStringLiteral("update TBNOTAS set ULTIMA_ATUALIZACAO = 98"));
    EXPECT_EQ(gerar(QStringLiteral("anexo10-98")).arvore(QStringLiteral("remessa/anexo10")),
              niveis("1000.00", "250.00"));

    // Only deductions: summed negative, written positive; a code below the
    // eighth digit, missing from the edition in use, listed apart with no name.
    banco().execute(QStringLiteral("delete from TBLOARECEITA"));
    banco().execute(QStringLiteral("delete from TBCAIXA"));
    banco().execute(QStringLiteral("update TBNOTAS set ULTIMA_ATUALIZACAO = 99"));
    orcar("1718010100", "201001", 3, "200.00");
    orcar("1718010101", "201001", 1, "9.00", 1);
    const XMLLido x = gerar(QStringLiteral("anexo10-deducao"));
    QStringList esperado = niveis("200.00", "0.00");
    esperado << "  receitasAdicionaisA10"
             << "    receitaAdicionalA10"
             << "      codigoReceita=1718010101"
             << "      nomeReceita="
             << "      valorOrcado=9.00"
             << "      valorArrecadado=0.00";
    EXPECT_EQ(x.arvore(QStringLiteral("remessa/anexo10")), esperado);
}

TEST_F(ContasAnuaisLei4320, CreditsBesideTheExecutedExpenseByUnitAndNature)
{
    // Two resources of one nature are one element; natures equal in their
    // first eight characters are two.
    dotar({"02001", "04", "122", "0002", "2001", "3390300000", "001", "10.00", "O", "1.00", "2.00", "3.00"});
    dotar({"02001", "04", "122", "0002", "2001", "3390300000", "002", "20.00", "O", "4.00", "5.00", "6.00"});
    dotar({"02001", "04", "122", "0002", "2001", "3390300001", "001", "1.00"});
    dotar({"04001", "04", "122", "0002", "2001", "3390300000", "001", "99.00"});
    const QStringList unidade02001{"    unidadeDespesasA11",
                                   "      codigoUnidadeOrcamentaria=02001",
                                   "      nomeUnidadeOrcamentaria=SECRETARIA DE ADMINISTRACAO",
                                   "      despesasA11",
                                   "        despesaA11",
                                   "          codigoDespesa=33903000",
                                   "          valorCreditosOrcamentariosSuplementares=5.00",
                                   "          valorCreditosEspeciaisExtraordinarios=16.00",
                                   "          valorRealizada=30.00",
                                   "        despesaA11",
                                   "          codigoDespesa=33903000",
                                   "          valorCreditosOrcamentariosSuplementares=0.00",
                                   "          valorCreditosEspeciaisExtraordinarios=0.00",
                                   "          valorRealizada=1.00"};
    const QStringList unidade04001{"    unidadeDespesasA11",
                                   "      codigoUnidadeOrcamentaria=04001",
                                   "      nomeUnidadeOrcamentaria=INSTITUTO DE PREVIDENCIA",
                                   "      despesasA11",
                                   "        despesaA11",
                                   "          codigoDespesa=33903000",
                                   "          valorCreditosOrcamentariosSuplementares=0.00",
                                   "          valorCreditosEspeciaisExtraordinarios=0.00",
                                   "          valorRealizada=99.00"};
    const QStringList cabeca{"anexoDados11", "  unidadesDespesasA11"};
    struct Caso {
        int escopo;
        QStringList arvore;
    };
    // 99 every unit, 98 without the incorporated body, 4 the work group of 04001.
    for (const Caso& c : {Caso{99, cabeca + unidade02001 + unidade04001}, Caso{98, cabeca + unidade02001},
                          Caso{4, cabeca + unidade04001}}) {
        SCOPED_TRACE(c.escopo);
        banco().execute(QStringLiteral("update TBNOTAS set ULTIMA_ATUALIZACAO = :e"), {{"e", c.escopo}});
        ctx().GrupoTrabalho = c.escopo == 4 ? 4 : 1;
        EXPECT_EQ(gerar(QStringLiteral("anexo11-%1").arg(c.escopo)).arvore(QStringLiteral("remessa/anexo11")),
                  c.arvore);
    }
}

TEST_F(ContasAnuaisLei4320, AFailingListingLeavesNoWorkRowsOfTheOperator)
{
    // Rows of an earlier listing, then a listing that fails while it writes:
    // the block fails and the operator's rows of its report go all the same.
    dotar({"02001", "04", "122", "0002", "2001", "3390300000", "001", "10.00"});
    banco().execute(QStringLiteral("insert into TBREL01 (REL, SIT, OPERADOR) values ('404', '001', :o)"),
                    {{"o", kCpfOperador}});
    banco().executeRaw(QStringLiteral("create trigger TESTE_FALHA_404 for TBREL01 before insert as begin "
                                      "if (new.REL = '404') then new.VALOR10 = 1 / 0; end"));
    PastaArquivosTeste pasta(QStringLiteral("siai"), QStringLiteral("falha-listagem"));
    const ResultadoContasAnuais r =
        GerarXMLContasAnuais(banco(), {pasta.path(), 2021, {}, kCpfOperador, QStringLiteral("3.1.0"), QString()});
    banco().executeRaw(QStringLiteral("drop trigger TESTE_FALHA_404"));
    EXPECT_FALSE(r.ok);
    ASSERT_EQ(r.falhas.size(), 1);
    EXPECT_TRUE(r.falhas[0].startsWith(QStringLiteral("anexo07: ")));
    EXPECT_EQ(linhasListagens(kCpfOperador), 0);
}

} // namespace tavrin::test
