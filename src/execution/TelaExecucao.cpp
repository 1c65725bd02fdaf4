/*
 * Describes the tabs of the budget execution window and runs what the user ticks on them. Static
 * tables give the tabs their captions, and a caption is the key for the rest: permission, shortcut
 * and execution look items up by its exact text. ok receives the ticked captions; on the first tab
 * it turns the choice into a mode, elsewhere it filters by habilitado, and window items go on to
 * executar. That method writes the item's options into the shared execution values before it calls
 * the callback that opens the window.
 */
#include "execution/TelaExecucao.h"

#include "core/Contexto.h"
#include "core/Interaction.h"
#include "shell/Faixa.h"

#include <Qt>
#include <map>

namespace tavrin {

namespace {

ItemTela janela(const char* legenda, const char* classe)
{
    return {QString::fromUtf8(legenda), QString::fromLatin1(classe)};
}
// Two items can open the same window class and differ in tipo alone, "1" for the entry and "2" for
// its reversal, which executar copies into TipoLancamentoExecucao.
ItemTela lancamento(const char* legenda, const char* classe, const char* tipo)
{
    ItemTela i = janela(legenda, classe);
    i.tipoLancamento = QString::fromLatin1(tipo);
    return i;
}
ItemTela comDica(ItemTela i, const char* dica)
{
    i.dica = QString::fromUtf8(dica);
    return i;
}
// The empty window class marks an item that is run through the rotina callback instead of opened
// as a window.
ItemTela rotina(const char* legenda)
{
    return {QString::fromUtf8(legenda), {}};
}

std::vector<ItemTela> movimentoMensal()
{
    // Captions must agree to the last space with itensBloqueadosNivel and the shortcut table.
    // "Estorno de Pagamento do Empenho " ends in a blank, and dropping it here alone would open
    // that item to level 3.
    std::vector<ItemTela> v{
        janela("Decreto (F1)", "TFrmDecreto"),
        janela("Empenho (F2)", "TFrmEmpenho"),
        janela("Liquidação de Empenho", "TFrmLiquidacao"),
        lancamento("Receita Orçamentária (F3)", "TEXECaixaReceitaOrcamentaria", "1"),
        lancamento("Estorno de Receita Orçamentária", "TEXECaixaReceitaOrcamentaria", "2"),
        janela("Anulação de Empenho", "TFrmEstornoEmpenho"),
        janela("Transf. Recursos Orçam. - ELE. DESP.", "TFrmRemanejamentoRecursosNDESP"),
        lancamento("Despesa Extraorçamentária (F6)", "TEXECaixaDespesaExtraOrcamentaria", "1"),
        lancamento("Estorno de Despesa Extraorçamentária ", "TEXECaixaDespesaExtraOrcamentaria", "2"),
        lancamento("Pagamento de Restos a Pagar (F7)", "TEXECaixaDespesaRestosAPagar", "1"),
        lancamento("Estorno de Pagamento de Restos a Pagar", "TEXECaixaDespesaRestosAPagar", "2"),
        janela("Transferência Bancária (F8)", "TEXECaixaTransferenciaEntreContas"),
        janela("Transferência Concedida/Recebida", "TEXECaixaTransferenciaEntreContas"),
        lancamento("Pagamento de Empenho (F5)", "TEXECaixaDespesaOrcamentaria", "1"),
        lancamento("Estorno de Pagamento do Empenho ", "TEXECaixaDespesaOrcamentaria", "2"),
        lancamento("Receita Extraorçamentária (F4)", "TEXECaixaReceitaExtraOrcamentaria", "1"),
        lancamento("Estorno de Receita Extraorçamentária ", "TEXECaixaReceitaExtraOrcamentaria", "2"),
        janela("Lançamento de Conciliação", "TFrmConcilicao"),
        janela("Outros Lançamentos Contábeis (Balanço)", "TEXECaixa_LancamentoContabil"),
        janela("Eventos Contábeis", "TFrm_Cad_EventosContabeis"),
        janela("Transf. Recursos Orçam. - FONTE", "TFrmRemanejamentoRecursos"),
        janela("Estorno de Liquidação do Empenho", "TFrmEstornoLiquidacao"),
    };
    // These marks go by position counted from 0, so an item inserted above must shift them: 2 is
    // the liquidação, 11 and 12 the two transfers that share a window class, 13 and 14 the payment
    // and its reversal.
    v[2].semEmpenho = true;
    v[11].tipoTransferencia = 2;
    v[12].tipoTransferencia = 1;
    v[13].pagamento = v[14].pagamento = true;
    return v;
}

std::vector<ItemTela> consultas()
{
    std::vector<ItemTela> v{
        janela("Consultar Pagamento Financeiro (Empenhos)", "TFrmConsultarEmpenho"),
        janela("Saldo das Fichas Orçamentárias", "TFrmConsutarSaldoFicha"),
        janela("Extrato Financeiro de Fornecedores", "TFrmConsultarExtratoFinancFornecedor"),
        janela("Extrato Financeiro de Fornecedores (Restos a Pagar)", "TFrmConsultarExtratoFinancFornecedor"),
        janela("Extrato de Despesa por Tipo de Serviço", "TFrmConsultarEmpenhoPorTipoServico"),
        janela("Consultar Financeiro", "TFrmConsultarFineceiro"),
    };
    // 0 is a real choice here, the statement without restos a pagar, because executar skips only
    // negative values.
    v[2].extratoRestos = 0;
    v[3].extratoRestos = 1;
    return v;
}

const std::map<AbaExecucao, std::pair<QString, std::vector<ItemTela>>>& tabela()
{
    // Built once on first use and never changed, so the references and pointers handed out by
    // itensAba and acharItem stay valid.
    static const std::map<AbaExecucao, std::pair<QString, std::vector<ItemTela>>> t{
        {AbaExecucao::Execucao,
         {QStringLiteral("Execução"),
          {rotina("Preparação Inicial"), rotina("Manutenção de Dados"), rotina("Atualização "), rotina("Relatórios"),
           rotina("Geração para SAGRES Captura"), rotina("Limites Legais"), rotina("Consultas "),
           rotina("Arquivos Externos"), rotina("Rotinas Gerenciais"), rotina("Alterar Competência")}}},
        {AbaExecucao::Inicio,
         {QStringLiteral("Início"),
          {janela("Lançamentos Contábeis de Abertura do Exercício (Patrimônial/Financeiro)", "TEXECaixa_Abertura"),
           rotina("Procedimento para habilitar a Execução Orçamentária (Executar apenas na abertura do Exercício)")}}},
        {AbaExecucao::MovimentoMensal, {QStringLiteral("Movimento Mensal"), movimentoMensal()}},
        // The two buttons of the update belong to the monthly aggregation.
        {AbaExecucao::Atualizacao, {QStringLiteral("Atualização"), {}}},
        {AbaExecucao::Relatorios,
         {QStringLiteral("Relatórios"),
          {janela("Balancete Mensal", "TFrmBalMensal"), janela("Balanço Anual", "TFrmBalancoAnual"),
           janela("Relatórios Gerenciais", "TFrmRelatorios")}}},
        {AbaExecucao::Sagres,
         {QStringLiteral("SAGRES"),
          {janela("Geração do Orçamento para o SAGRES CAPTURA", "TFrmSagresOrcamento"),
           janela("Geração do Balancete Mensal  para o SAGRES CAPTURA", "TFrmSagresBalanceteMensal"),
           rotina("Emisão do 'Check List' das Contas Bancárias"), rotina("Renomear EXTRATOS para o SAGRES CAPTURA"),
           rotina("Relatório para Conferência do CVD SAGRES "),
           rotina("Relatório para Conferência do Demonstrativo Financeiro - SAGRES ")}}},
        {AbaExecucao::IndicesLegais,
         {QStringLiteral("Índices Legais"),
          {rotina("Índice de Pessoal (no Exercício)"), rotina("Índice de Pessoal  (Últimos 12 Meses)"),
           rotina("Índice de Educação MAGISTÉRIO "), rotina("Índice de Educação MDE "), rotina("Índice de Saúde - SUS"),
           rotina("Índice de Saúde - Recursos Próprios")}}},
        {AbaExecucao::Consultas, {QStringLiteral("Consultas"), consultas()}},
        {AbaExecucao::ArquivosExternos,
         {QStringLiteral("Arquivos Externos"),
          {rotina("LabPI - Laboratório de Inteligência Pública da Universidade de Brasília"),
           rotina("MSC SICONFI - XBRL"), rotina("MSC SICONFI - .CSV"),
           comDica(janela("Importar Arquivos de Incorporação (RREO / RGF / Balanço Anual)",
                          "TFrmImportarExportarIncorporacao"),
                   "Ultilizar para importar incorporações provenientes de outra base de dados."),
           comDica(janela("Importar/Exportar Arquivos de Incorporações DIGITADAS",
                          "TFrmImportarExportarIncorporacoesDigitadas"),
                   "Ultilizar quando as incoporações foram digitadas."),
           janela("Gerar Arquivos para o GED (Sistema de Gerenciamento de Documentos)", "TFrmGerarGED"),
           janela("Importar/Exportar Arquivos de Abertura de Balanço", "TFrmImportarExportarAberturaBalanco"),
           janela("DIRF - Declaração de Imposto Retido na Fonte", "TFrmGerarDIRF"), janela("MANAD", "TFrmGerarMANAD"),
           janela("Importar/Exportar Arquivos da Contabilidade", "TFrmImportarExportar"),
           janela("SEFIP - Prestadores de Serviços", "TFrmGerarSEFIP")}}},
        {AbaExecucao::Rotinas,
         {QStringLiteral("Rotinas Diversas"),
          {rotina("Ajustar Liquidação pelo pagamento do empenho"),
           rotina("Renumerar EMPENHOS por ordem de data.        Informe  o número de Início:"),
           rotina("Relacionar Receita Orçamentária com Conta Corrente")}}},
    };
    return t;
}

const ItemTela* acharItem(AbaExecucao aba, const QString& legenda)
{
    for (const ItemTela& i : itensAba(aba))
        if (i.legenda == legenda)
            return &i;
    return nullptr;
}

} // namespace

const std::vector<AbaExecucao>& abasExecucao()
{
    // The position is the mode: 0 is the router tab, 1 to 9 the tabs it leads to. The items of the
    // first tab follow the same order, since ok takes the item index plus 1 as the mode, so the
    // two lists must be changed together.
    static const std::vector<AbaExecucao> a{
        AbaExecucao::Execucao,         AbaExecucao::Inicio, AbaExecucao::MovimentoMensal, AbaExecucao::Atualizacao,
        AbaExecucao::Relatorios,       AbaExecucao::Sagres, AbaExecucao::IndicesLegais,   AbaExecucao::Consultas,
        AbaExecucao::ArquivosExternos, AbaExecucao::Rotinas};
    return a;
}

QString legendaAba(AbaExecucao aba)
{
    return tabela().at(aba).first;
}
QString legendaGrupoAba(AbaExecucao aba)
{
    switch (aba) {
    case AbaExecucao::ArquivosExternos:
        return QStringLiteral(" Geração de Arquivos Externos da Contabilidade ");
    case AbaExecucao::Sagres:
        return QStringLiteral(" Geração Arquivos *.TXT p/ SAGRES  TCE-PB ");
    default:
        return legendaAba(aba);
    }
}

const std::vector<ItemTela>& itensAba(AbaExecucao aba)
{
    // at throws for a tab that has no entry in the table, so a new AbaExecucao value needs one
    // there, even with an empty item list.
    return tabela().at(aba).second;
}

std::optional<AbaExecucao> abaDoModo(int modo)
{
    // Mode 0 and anything above 9 have no tab of their own. Mode 5, for instance, gives SAGRES and
    // mode 8 the external files.
    if (modo < 1 || modo > 9)
        return std::nullopt;
    return abasExecucao()[std::size_t(modo)];
}

// Captions a level may not use on the monthly tab. Levels other than 3 and 4 get an empty list,
// which habilitado reads as no restriction. Eventos Contábeis is closed to both.
QStringList itensBloqueadosNivel(int nivel)
{
    if (nivel == 3) // "Orçamentário": may not pay nor receive
        return {QStringLiteral("Receita Orçamentária (F3)"),
                QStringLiteral("Estorno de Receita Orçamentária"),
                QStringLiteral("Despesa Extraorçamentária (F6)"),
                QStringLiteral("Estorno de Despesa Extraorçamentária "),
                QStringLiteral("Pagamento de Restos a Pagar (F7)"),
                QStringLiteral("Estorno de Pagamento de Restos a Pagar"),
                QStringLiteral("Transferência Bancária (F8)"),
                QStringLiteral("Estorno de Pagamento do Empenho "),
                QStringLiteral("Pagamento de Empenho (F5)"),
                QStringLiteral("Estorno de Receita Extraorçamentária "),
                QStringLiteral("Receita Extraorçamentária (F4)"),
                QStringLiteral("Outros Lançamentos Contábeis (Balanço)"),
                QStringLiteral("Eventos Contábeis")};
    if (nivel == 4) // "Financeiro": may not commit nor move credit
        return {QStringLiteral("Decreto (F1)"),
                QStringLiteral("Empenho (F2)"),
                QStringLiteral("Anulação de Empenho"),
                QStringLiteral("Transf. Recursos Orçam. - ELE. DESP."),
                QStringLiteral("Transf. Recursos Orçam. - FONTE"),
                QStringLiteral("Eventos Contábeis")};
    return {};
}

TelaExecucao::TelaExecucao(int modo, int nivel, const QString& competencia)
    : modo_(modo), nivel_(nivel), competencia_(competencia)
{}

bool TelaExecucao::abaMostrada(AbaExecucao aba) const
{
    const auto v = abaVisivel();
    // With no single visible tab, all tabs count as shown.
    return v ? *v == aba : true;
}

QString TelaExecucao::competenciaMesAno() const
{
    return competencia_.left(2) + QLatin1Char('/') + competencia_.mid(2, 4);
}

// Mode 8 from 2019 on: the typed-incorporation and opening-balance
// interchanges are gone, and the interchange only exports. The year is
// compared as text, as it always was.
static bool arquivosDepoisDe2018(int modo, const QString& competencia)
{
    // Four-digit years sort the same as text and as numbers: 2019 passes, 2018 itself does not.
    // Outside mode 8 the answer is false whatever the year.
    return modo == 8 && competencia.mid(2, 4) > QStringLiteral("2018");
}

bool TelaExecucao::habilitado(AbaExecucao aba, const QString& item) const
{
    // A caption not found on the tab is refused, so a misspelt one disables the item rather than
    // enabling it.
    if (!acharItem(aba, item))
        return false;
    // No ribbon action opens these two tabs yet: only the administrator
    // reaches them.
    if ((aba == AbaExecucao::IndicesLegais || aba == AbaExecucao::Rotinas) && nivel_ != 1)
        return false;
    // The annual balance is offered, as on the ribbon, to levels 1 and 2 only.
    if (aba == AbaExecucao::Relatorios && item == QStringLiteral("Balanço Anual") && nivel_ != 1 && nivel_ != 2)
        return false;
    // The level alone decides on this tab: level 3 is refused Pagamento de Empenho (F5), while
    // level 4 may use it.
    if (aba == AbaExecucao::MovimentoMensal)
        return !itensBloqueadosNivel(nivel_).contains(item);
    if (aba == AbaExecucao::ArquivosExternos) {
        // Refused for all levels and years, while its .CSV neighbour passes.
        if (item == QStringLiteral("MSC SICONFI - XBRL"))
            return false;
        if (arquivosDepoisDe2018(modo_, competencia_) &&
            (item == kItemIncorporacoesDigitadas || item == kItemAberturaBalanco))
            return false;
    }
    return true;
}

// Changes only the text shown. habilitado and ok still compare with the table's caption, so a
// caller must keep that one as the key and not pass back this result.
QString TelaExecucao::legenda(AbaExecucao aba, const QString& item) const
{
    if (aba == AbaExecucao::ArquivosExternos && item == kItemContabilidade && arquivosDepoisDe2018(modo_, competencia_))
        return kLegendaIncorporacao;
    return item;
}

void TelaExecucao::aoAbrir()
{
    // ok calls this method again after the router changes the mode, so entering mode 6 that way
    // also starts the legal limits callback, if one is set.
    if (modo_ == 6 && limitesLegais)
        limitesLegais();
}

void TelaExecucao::ok(AbaExecucao aba, const QStringList& marcados)
{
    if (!abaMostrada(aba))
        return;
    if (aba == AbaExecucao::Execucao) { // the router: the mode of the item chosen
        const auto& itens = itensAba(aba);
        // The first ticked item in table order wins and the others are ignored: Relatórios, at
        // index 3, gives mode 4. Stopping one short also keeps the mode within the 1 to 9 that
        // abaDoModo accepts.
        for (std::size_t i = 0; i + 1 < itens.size(); ++i) // the last, "Alterar Competência", does nothing
            if (marcados.contains(itens[i].legenda)) {
                modo_ = int(i) + 1;
                aoAbrir();
                return;
            }
        return;
    }
    if (aba == AbaExecucao::IndicesLegais) {
        // The ticked indices are gathered and go out in one call, in table order rather than in
        // the order of marcados. If none is allowed, the callback is not called.
        QStringList permitidos;
        for (const ItemTela& i : itensAba(aba))
            if (marcados.contains(i.legenda) && habilitado(aba, i.legenda))
                permitidos << i.legenda;
        if (!permitidos.isEmpty() && indicesLegais)
            indicesLegais(permitidos);
        return;
    }
    for (const ItemTela& i : itensAba(aba)) {
        if (!marcados.contains(i.legenda) || !habilitado(aba, i.legenda))
            continue;
        if (aba == AbaExecucao::Inicio && i.legenda == kItemHabilitarExecucao) {
            // The competência starts with the month, so 012024 passes and 022024 warns. The
            // continue lets the other ticked items still run.
            if (competencia_.left(2) != QStringLiteral("01")) {
                ui().warning(kMsgSoCompetenciaJaneiro, kCaptionAtencao);
                continue;
            }
            if (habilitarExecucaoOrcamentaria)
                habilitarExecucaoOrcamentaria();
            continue;
        }
        executar(aba, i);
    }
}

void TelaExecucao::executar(AbaExecucao aba, const ItemTela& item)
{
    // An unset query callback counts as available, so the message appears only when a callback
    // answers no. The conditional picks which of the two is asked: a routine by tab and caption, a
    // window by its class.
    const bool construida = item.janela.isEmpty() ? !rotinaDisponivel || rotinaDisponivel(aba, item.legenda)
                                                  : !janelaDisponivel || janelaDisponivel(item.janela);
    if (!construida) {
        ui().info(kMsgRotinaIndisponivel);
        return;
    }
    if (item.janela.isEmpty()) {
        if (rotina)
            rotina(aba, item.legenda);
        return;
    }
    ValoresExecucao& v = valoresExecucao();
    // Each option is written only if the item carries it, so an item without one leaves the value
    // set by an earlier item standing. Empty text, 0 and a negative number mean not carried.
    if (!item.tipoLancamento.isEmpty())
        v.TipoLancamentoExecucao = item.tipoLancamento;
    if (item.tipoTransferencia)
        v.TipoTransferencia = item.tipoTransferencia;
    if (item.extratoRestos >= 0)
        v.ExtratoRestosAPagar = item.extratoRestos == 1;
    // Clears the selected empenho before opening, so a number chosen earlier does not carry over
    // into the liquidação.
    if (item.semEmpenho)
        ctx().NumeroEmpenhoSelecionado = 0;
    if (item.pagamento)
        v.PagamentoImediato = false;
    if (abrir)
        abrir(item.janela);
}

// Runs a function key through ok, so it obeys the same level rules as a tick. It returns the
// caption it ran, or empty text when the tab, key or permission does not fit. The caption comes
// back even if executar answered that the item is unavailable.
QString TelaExecucao::tecla(int key, AbaExecucao abaAtual)
{
    static const std::map<int, QString> teclas{
        {Qt::Key_F1, kItemDecreto},
        {Qt::Key_F2, kItemEmpenho},
        {Qt::Key_F3, QStringLiteral("Receita Orçamentária (F3)")},
        {Qt::Key_F4, QStringLiteral("Receita Extraorçamentária (F4)")},
        {Qt::Key_F5, kItemPagamentoEmpenho},
        {Qt::Key_F6, QStringLiteral("Despesa Extraorçamentária (F6)")},
        {Qt::Key_F7, QStringLiteral("Pagamento de Restos a Pagar (F7)")},
        {Qt::Key_F8, QStringLiteral("Transferência Bancária (F8)")},
    };
    if (abaAtual != AbaExecucao::MovimentoMensal || !abaMostrada(abaAtual))
        return {};
    const auto t = teclas.find(key);
    if (t == teclas.end() || !habilitado(AbaExecucao::MovimentoMensal, t->second))
        return {};
    ok(AbaExecucao::MovimentoMensal, {t->second});
    return t->second;
}

} // namespace tavrin
