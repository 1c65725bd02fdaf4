#include "registries/TabelasSistema.h"

#include "db/Database.h"
#include "db/Query.h"
#include "kit/Mascaras.h"

namespace tavrin {

namespace {

const QString kSqlOrgao = QStringLiteral(R"(select * from TBORGAO order by CODIGO)");
const QString kSqlFuncao = QStringLiteral(R"(select * from TBFUNCAO order by CODIGO)");
const QString kSqlSubfuncao = QStringLiteral(R"(select * from TBSUBFUNCAO order by CODIGO)");
const QString kSqlPrograma = QStringLiteral(R"(select * from TBPROGRAMA order by CODIGO)");
const QString kSqlAcao = QStringLiteral(R"(select * from TBACAO order by CODIGO)");
const QString kSqlNdesp = QStringLiteral(R"(select * from TBNDESP order by CODIGO)");
// The STN/TCE description only when the revenue's STN code is registered.
const QString kSqlReceita = QStringLiteral(R"(
select r.*, (select first 1 s.DESCRICAO from TBRECEITA_STNTCE s where s.CODIGO = r.CODIGOSTN order by s.ANO desc) as DESCR_STN
  from TBRECEITA r
 where r.VERSAO = :versaoReceita
 order by r.CODIGO)");
const QString kSqlFonte = QStringLiteral(R"(select * from TBFONTE where VERSAO = :versaoFonte order by CODIGO)");
// Every managing unit's groups (the registry lists only the current unit's).
const QString kSqlGrupoFolha = QStringLiteral(R"(select * from TBGRUPOFOLHA order by CODIGO)");
const QString kSqlServicoDesp = QStringLiteral(R"(select * from TBTPSERVICODESP order by CODIGO)");

ListagemTabela codigoDescricao(const char* classe, const char* titulo, const char* janela, const QString& sql,
                               const char* tituloCodigo = "Código", const char* descricao = "DESCR",
                               const QString& mascara = {})
{
    return {QString::fromLatin1(classe),
            QString::fromUtf8(titulo),
            QString::fromUtf8(janela),
            sql,
            false,
            QStringLiteral("Sistema de Planejamento do Plano Plurianual"),
            {{QString::fromUtf8(tituloCodigo), QStringLiteral("CODIGO"), 30, mascara},
             {QStringLiteral("Descrição"), QString::fromLatin1(descricao), 160, {}}}};
}

} // namespace

std::vector<OpcaoTabela> opcoesTabelas()
{
    ListagemTabela orgao{QStringLiteral("TQr_Rel_Orgao"),
                         QStringLiteral("Relação de Unidade Orçamentária de Governo"),
                         QStringLiteral("Poder e Unidade Orçamentária"),
                         kSqlOrgao,
                         false,
                         QStringLiteral("Sistema de Planejamento do Plano Plurianual"),
                         {{QStringLiteral("Unidade Orç."), QStringLiteral("CODIGO"), 20, {}},
                          {QStringLiteral("Descrição"), QStringLiteral("DESCR"), 75, {}},
                          {QStringLiteral("Secretário/Responsável"), QStringLiteral("RESPONSAVEL"), 50, {}},
                          {QStringLiteral("C.P.F"), QStringLiteral("CPF"), 28, kMascaraCpf},
                          {QStringLiteral("TP Ato"), QStringLiteral("TIPOATO"), 15, {}}}};
    ListagemTabela receita{
        QStringLiteral("TQr_Rel_tbReceita"),
        QStringLiteral("Relação de Receitas"),
        QStringLiteral("Receita Orçamentária"),
        kSqlReceita,
        true,
        QStringLiteral("Sistema de Planejamento do Plano Plurianual"),
        {{QStringLiteral("Código"), QStringLiteral("CODIGO"), 28, QStringLiteral("9.9.9.9.99.9.9.99")},
         {QStringLiteral("Descrição"), QStringLiteral("DESCR"), 110, {}},
         {QStringLiteral("Receita STN/TCE"), QStringLiteral("CODIGOSTN"), 22, {}},
         {{}, QStringLiteral("DESCR_STN"), 115, {}}}};
    ListagemTabela servico =
        codigoDescricao("TQr_Rel_TPServicoDesp", "Tipo de Serviço das Despesas Empenhadas",
                        "Tipo de Serviço das Despesas Empenhadas", kSqlServicoDesp, "Código", "DESCRICAO");
    servico.linhaSistema = QStringLiteral("Tabelas  Internas");
    return {
        {1, QStringLiteral("Poder e Unidade Orçamentária"), QStringLiteral("TOrgaoNovo"), orgao},
        {2, QStringLiteral("Função"), QStringLiteral("TFuncaoNovo"),
         codigoDescricao("TQr_Rel_Funcao", "Relação de Funções", "Função", kSqlFuncao)},
        {3, QStringLiteral("Sub Função"), QStringLiteral("TSubFuncaoNovo"),
         codigoDescricao("TQr_Rel_Subfuncao", "Relação de SubFunções", "Sub Função", kSqlSubfuncao)},
        {4, QStringLiteral("Programa"), QStringLiteral("TProgramaNovo"),
         codigoDescricao("TQr_Rel_Programa", "Relação de Programas de Governo", "Programa", kSqlPrograma, "Programa")},
        {5, QStringLiteral("Ação"), QStringLiteral("TAcaoNovo"),
         codigoDescricao("TQr_Rel_Acao1", "Relação de Ação de Governo", "Ação", kSqlAcao, "Ação")},
        {6, QStringLiteral("Natureza da Despesa"), QStringLiteral("TNdespNovo"),
         codigoDescricao("TQr_Rel_Ndesp", "Relação de Natureza da Despesa", "Categoria Econômica", kSqlNdesp, "Código",
                         "DESCR", kMascaraNaturezaDespesa)},
        {7, QStringLiteral("Receita Orçamentária"), QStringLiteral("TTBReceitaNovo"), receita},
        {8, QStringLiteral("Fonte de Recursos"), QStringLiteral("TFonteNovo"),
         codigoDescricao("TQr_Rel_Fonte", "Relação de Fontes de Recursos", "Fonte de Recursos Orçamentário - Despesa",
                         kSqlFonte)},
        {9, QStringLiteral("Tipo de Serviço de Despesa"), QStringLiteral("TFrmServicoDesp"), servico},
        {10, QStringLiteral("Leis Contábeis (LOA, LDO, PPA, Créd. Especial, Créd. Extraordinário)"),
         QStringLiteral("TFrmCadLeis"), std::nullopt},
        {11, QStringLiteral("Códigos de Agrupamento da Folha de Pagamento"),
         QStringLiteral("TFrmCAD_AgrupamentoFolhaPagamento"),
         codigoDescricao("TQr_Rel_CodigoAgrupamento", "Códigod de Agrupamento da Folha",
                         "Códigod de Agrupamento da Folha", kSqlGrupoFolha, "Cód. grupo", "DESCRICAO")},
        {12, QStringLiteral("Macroobjetivos"), QStringLiteral("TFrmMacroObjetivo"), std::nullopt},
        {13, QStringLiteral("Eixo de Integração"), QStringLiteral("TFrmEixo_Integracao"), std::nullopt},
        {14, QStringLiteral("Obras e Instalações"), QStringLiteral("TFrmObras"), std::nullopt},
        {15, QStringLiteral("Bens Móveis e Imóveis"), QStringLiteral("TFrmBens"), std::nullopt},
        {16, QStringLiteral("Licitações"), QStringLiteral("TFrmLicitacao"), std::nullopt},
        {17, QStringLiteral("Convênios"), QStringLiteral("TFrmConvenio"), std::nullopt},
        {18, QStringLiteral("Dívida Consolidada"), QStringLiteral("TFrmCadDividaConsolidada"), std::nullopt},
        {19, QStringLiteral("Orçamento Democrático"), QStringLiteral("TFrmOrcamentoDemocratico"), std::nullopt},
        // The lists a new year brings filled, which the user may complete.
        {20, QStringLiteral("Grupo PCASP"), QStringLiteral("TFrmCadGrupoPCASP"), std::nullopt},
        {21, QStringLiteral("Tipo de Documento Fiscal"), QStringLiteral("TFrmCadTipoNF"), std::nullopt},
    };
}

std::shared_ptr<report::MemoryRowSource> consultaListagem(db::Database& banco, const ListagemTabela& listagem,
                                                          const QString& versaoReceita, const QString& versaoFonte)
{
    db::Query q(banco);
    q.setSql(listagem.sql);
    if (listagem.sql.contains(QLatin1String(":versaoReceita")))
        q.bind(QStringLiteral("versaoReceita"), versaoReceita);
    if (listagem.sql.contains(QLatin1String(":versaoFonte")))
        q.bind(QStringLiteral("versaoFonte"), versaoFonte);
    q.open();
    QStringList colunas;
    for (const db::Column& c : q.columns())
        colunas << c.name;
    auto linhas = std::make_shared<report::MemoryRowSource>(colunas);
    for (auto& r : q.takeRows())
        linhas->addRow(std::move(r));
    return linhas;
}

} // namespace tavrin
