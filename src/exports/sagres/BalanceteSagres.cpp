#include "exports/sagres/BalanceteSagres.h"

#include "core/ArquivoTexto.h"
#include "core/ConjuntoArquivos.h"
#include "exports/sagres/ConferenciaSagres.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <initializer_list>

namespace tavrin {

namespace {

using C = ChamadaSagres;
using S = ISagres;

// Operations given only the file, or the file and the day.
#define SO_ARQUIVO(op) [](S& g, const C& c) { return g.op(c.local); }
#define COM_DIA(op) [](S& g, const C& c) { return g.op(c.local, c.dia); }

constexpr auto kData = ColunaDia::Data;
constexpr auto kDataMov = ColunaDia::DataMov;
constexpr auto kDataCad = ColunaDia::DataCad;
const std::optional<ColunaDia> kMensal;

// The boxes the daily capture ticks in every year, and those it ticks from
// 2019 on (in 2018 they keep their state).
const QStringList kDiarias = {"AtualizacaoOrcamentatia",
                              "Empenhos",
                              "Estorno",
                              "Liquidacao",
                              "Pagamentos",
                              "Retencao",
                              "Decretos",
                              "EstornoRetencao",
                              "EstornoPagamento",
                              "EstornoLiquidacao"};
const QStringList kDiariasDesde2019 = {"Fornecedores", "CadastroContas", "RelacionamentoCCorrenteFontePagadora",
                                       "Ordenador"};
// What 2018 keeps out of the January capture.
const QStringList kForaDeJaneiro2018 = {"RelacionamentoReceitaExtra", "RelacionamentoCCorrenteFontePagadora",
                                        "Fornecedores", "CadastroContas", "RelacionamentoDespesaExtra"};

bool ehAno2018(const QString& competencia)
{
    return competencia.mid(2, 4) == u"2018";
}

bool ehJaneiro(const QString& competencia)
{
    return competencia.left(2) == u"01";
}

void marcar(EstadoCaixas& e, const QStringList& operacoes, bool marcada)
{
    for (const QString& op : operacoes)
        if (const int l = linhaCaixa(op); l >= 0)
            e[std::size_t(l)].marcada = marcada;
}

} // namespace

const std::vector<CaixaBalancete>& caixasBalancete()
{
    // clang-format off
    static const std::vector<CaixaBalancete> t = {
        {"Atualização Orçamentária", "Atualização Orçamentária", "AtualizacaoOrcamentatia",
         "AtualizacaoOrcamentaria.txt", kData, false,
         [](S& g, const C& c) { return g.AtualizacaoOrcamentatia(c.local, c.dia, c.caminhoArqAdicionais); }},
        {"Decretos e Ofícios", "Decretos", "Decretos", "DecretoseOficios.txt", kData, false, COM_DIA(Decretos)},
        {"Empenhos", "Empenhos", "Empenhos", "Empenhos.txt", kData, true, COM_DIA(Empenhos)},
        {"Anulação de Empenho", "Estorno", "Estorno", "Estorno.txt", kData, true, COM_DIA(Estorno)},
        {"Liquidação", "Liquidação", "Liquidacao", "Liquidacao.txt", kData, true,
         [](S& g, const C& c) { return g.Liquidacao(c.local, c.dia, c.folhaTerceiros); }},
        {"Estorno de Liquidação", "Estorno de Liquidação", "EstornoLiquidacao", "EstornoLiquidacao.txt", kData, true,
         COM_DIA(EstornoLiquidacao)},
        {"Pagamentos", "Pagamentos", "Pagamentos", "Pagamentos.txt", kDataMov, true, COM_DIA(Pagamentos)},
        {"Estorno de Pagamento ", "Estorno de Pagamento", "EstornoPagamento", "EstornoPagamento.txt", kDataMov, true,
         COM_DIA(EstornoPagamento)},
        {"Retenção", "Retenção", "Retencao", "Retencao.txt", kDataMov, true, COM_DIA(Retencao)},
        {"Receita Orçamentária", "Receita Orçamentária", "ReceitaOrcamentaria", "ReceitaOrcamentaria.txt", kMensal,
         false, SO_ARQUIVO(ReceitaOrcamentaria)},
        {"Receita Extraorçamentária", "Receita Extra", "ReceitaExtra", "ReceitaExtra.txt", kMensal, false,
         SO_ARQUIVO(ReceitaExtra)},
        {"Despesa Extraorçamentária", "Despesa Extra", "DespesaExtra", "DespesaExtra.txt", kMensal, false,
         SO_ARQUIVO(DespesaExtra)},
        {"Transferência Recebida", "Transferência Recebida", "TransfRecebida", "TransfRecebida.txt", kMensal, false,
         SO_ARQUIVO(TransfRecebida)},
        {"Transferência Concedida", "Transferência Concedida", "TransfConcedida", "TransfConcedida.txt", kMensal,
         false, SO_ARQUIVO(TransfConcedida)},
        {"Cancelamento de Restos a Pagar", "Cancelamento de Restos", "CancelamentoRestos", "CancelamentoRestos.txt",
         kMensal, false, SO_ARQUIVO(CancelamentoRestos)},
        {"Pagamento de Restos a Pagar", "Pagamento de Restos a Pagar", "PagamentosRestos", "PagamentosRestos.txt",
         kMensal, false, SO_ARQUIVO(PagamentosRestos)},
        {"Estorno de Pagamento Restos", "Estorno de Pagamento de Restos", "EstornoPagamentoRestos",
         "EstornoPagamentoRestos.txt", kMensal, false, SO_ARQUIVO(EstornoPagamentoRestos)},
        {"Retenção de Restos a Pagar", "Retenção de Restos a Pagar", "RetencaoRestos", "RetencaoRestos.txt", kMensal,
         false, SO_ARQUIVO(RetencaoRestos)},
        {"Conciliação Bancária", "Conciliação Bancária", "ConciliacaoBancaria", "ConciliacaoBancaria.txt", kMensal,
         false, SO_ARQUIVO(ConciliacaoBancaria)},
        {"Saldo Mensal", "Saldo Mensal", "SaldoMensal", "SaldoMensal.txt", kMensal, false, SO_ARQUIVO(SaldoMensal)},
        {"Relacionamento Conta Corrente Fonte Pagadora", "Relacionamento Conta Corrente Fonte Pagadora",
         "RelacionamentoCCorrenteFontePagadora", "RelacionamentoCCorrenteFontePagadora.txt", kDataCad, true,
         COM_DIA(RelacionamentoCCorrenteFontePagadora)},
        {"Relac. Receita Extraorçamentária ", "Relacionamento Receita Extraorçamentária",
         "RelacionamentoReceitaExtra", "RelacionamentoReceitaExtra.txt", kMensal, false,
         SO_ARQUIVO(RelacionamentoReceitaExtra)},
        {"Relac.Despesa Extraorçamentária ", "Relacionamento Despesa Extraorçamentária",
         "RelacionamentoDespesaExtra", "RelacionamentoDespesaExtra.txt", kMensal, false,
         SO_ARQUIVO(RelacionamentoDespesaExtra)},
        {"Cadastro de Conta Bancária ", "Cadastro de Conta Bancária Nova", "CadastroContas",
         "CadastroContaBancaria.txt", kDataCad, true, COM_DIA(CadastroContas)},
        {"Fornecedores", "Fornecedores", "Fornecedores", "Fornecedores.txt", kDataCad, true, COM_DIA(Fornecedores)},
        {"Grupos da Folha de Pagamento ", "Grupo da Folha de Pagamento", "CodigoAgrupamentoFolhaPagamento",
         "CodigoAgrupamentoFolhaPagamento.txt", kMensal, false, SO_ARQUIVO(CodigoAgrupamentoFolhaPagamento)},
        {"Relacionamento Empenhos/Obras", "Relacionamento Empenhos/Obras", "RelacionamentoEmpenhoObra",
         "RelacionamentoEmpenhoObra.txt", kMensal, false, SO_ARQUIVO(RelacionamentoEmpenhoObra)},
        {"Relacionamento Empenhos/Licitações", "Relacionamento Empenhos/Licitações", "RelacionamentoEmpenhoLicitacao",
         "RelacionamentoEmpenhoLicitacao.txt", kMensal, false, SO_ARQUIVO(RelacionamentoEmpenhoLicitacao)},
        {"Estorno de Retenção", "Estorno de Retenções", "EstornoRetencao", "EstornoRetencao.txt", kDataMov, true,
         COM_DIA(EstornoRetencao)},
        {"Estorno de Retenção de Restos a Pagar", "Estorno de Retenções de Restos a Pagar", "EstornoRetencaoRestos",
         "EstornoRetencaoRestos.txt", kMensal, false, SO_ARQUIVO(EstornoRetencaoRestos)},
        {"Liquidação de Restos a Pagar", "Liquidação de Restos a Pagar", "LiquidacaoRestos", "LiquidacaoRestos.txt",
         kMensal, false, SO_ARQUIVO(LiquidacaoRestos)},
        {"Estorno de Liquidação de Restos a Pagar", "Estorno de Liquidação de Restos a Pagar",
         "EstornoLiquidacaoRestos", "EstornoLiquidacaoRestos.txt", kMensal, false,
         SO_ARQUIVO(EstornoLiquidacaoRestos)},
        {"Estorno de Receita Extraorçamentária", "Estorno de Receita Extra-Orçamentária",
         "EstornoReceitaExtraOrcamentaria", "EstornoReceitaExtra.txt", kMensal, false,
         SO_ARQUIVO(EstornoReceitaExtraOrcamentaria)},
        {"Estorno de Despesa Extraorçamentária", "Estorno de Despesa Extra-Orçamentária",
         "EstornoDespesaExtraOrcamentaria", "EstornoDespesaExtra.txt", kMensal, false,
         SO_ARQUIVO(EstornoDespesaExtraOrcamentaria)},
        {"Ordenador", "Ordenador", "Ordenador", "Ordenador.txt", kDataCad, true, COM_DIA(Ordenador)},
        {"Relacionamento Liquidação/Código Agrupamento Folha", "Relacionamento Liquidacao/Código Agrupamento Folha",
         "RelacionamentoLiquidacaoCodigoAgrupamentoFolhaPagamento",
         "RelacionamentoLiquidacaoCodigoAgrupamentoFolhaPagamento.txt", kMensal, false,
         [](S& g, const C& c) {
             return g.RelacionamentoLiquidacaoCodigoAgrupamentoFolhaPagamento(c.local, c.folhaTerceiros);
         }},
        {"Restos a Pagar Inscritos", "Restos a Pagar Inscritos", "RestosInscritos", "RestosInscritos.txt", kMensal,
         false, SO_ARQUIVO(RestosInscritos)},
        {"Relacionamento de Empenho com Tipo de Meta (Junho e Julho)", "Relacionamento Empenhos/Tipo de Meta",
         "RelacionamentoEmpenhoTipoMeta", "RelacionamentoEmpenhoTipoMeta.txt", kMensal, false,
         SO_ARQUIVO(RelacionamentoEmpenhoTipoMeta)},
    };
    // clang-format on
    return t;
}

#undef SO_ARQUIVO
#undef COM_DIA

int linhaCaixa(const QString& operacao)
{
    const auto& t = caixasBalancete();
    const auto it = std::find_if(t.begin(), t.end(), [&](const CaixaBalancete& c) { return c.operacao == operacao; });
    return it == t.end() ? -1 : int(it - t.begin());
}

EstadoCaixas estadoInicialCaixas(const QString& competencia)
{
    EstadoCaixas e;
    for (const CaixaBalancete& c : caixasBalancete())
        e.push_back({false, !c.desabilitada});
    if (ehAno2018(competencia))
        for (const QString& op : kForaDeJaneiro2018)
            e[std::size_t(linhaCaixa(op))].habilitada = !ehJaneiro(competencia);
    return e;
}

void aplicarDiario(EstadoCaixas& e, bool ligado, const QString& competencia)
{
    if (!ligado) {
        marcar(e, kDiarias + kDiariasDesde2019, false);
        return;
    }
    const bool ano2018 = ehAno2018(competencia);
    for (std::size_t l = 0; l < e.size(); ++l) {
        const QString& op = caixasBalancete()[l].operacao;
        if (kDiariasDesde2019.contains(op)) {
            if (!ano2018)
                e[l].marcada = true;
        } else {
            e[l].marcada = kDiarias.contains(op);
        }
    }
}

void aplicarArquivosMensais(EstadoCaixas& e, const QString& competencia)
{
    if (ehAno2018(competencia)) {
        for (EstadoCaixa& c : e)
            c.marcada = true;
        marcar(e, {QStringLiteral("RelacionamentoEmpenhoTipoMeta")}, false);
        if (ehJaneiro(competencia))
            marcar(e, kForaDeJaneiro2018 + QStringList{QStringLiteral("CodigoAgrupamentoFolhaPagamento")}, false);
        return;
    }
    for (EstadoCaixa& c : e)
        c.marcada = true;
    // Movements and registers go with the daily capture.
    marcar(e,
           {"Empenhos", "Estorno", "Liquidacao", "Pagamentos", "Retencao", "EstornoRetencao", "EstornoPagamento",
            "EstornoLiquidacao", "Fornecedores", "CadastroContas", "RelacionamentoCCorrenteFontePagadora", "Ordenador"},
           false);
}

bool diaNaCompetencia(const QDate& dia, const QString& competencia)
{
    return dia.isValid() && dia.month() == competencia.left(2).toInt() && dia.year() == competencia.mid(2, 4).toInt();
}

std::optional<QString> conferirPeriodo(const PedidoBalancete& p)
{
    if (!diaNaCompetencia(p.inicio, p.competencia) || !diaNaCompetencia(p.fim, p.competencia))
        return kMsgDataForaCompetenciaSagres;
    return std::nullopt;
}

std::optional<QString> conferirGeracaoSagres(const QString& competencia, const QString& pasta, bool algumaMarcada)
{
    const int ano = competencia.mid(2, 4).toInt();
    if (ano < 2018 || ano > 2021)
        return kMsgExercicioSemSagres.arg(competencia.mid(2, 4));
    if (pasta.trimmed().isEmpty() || !QFileInfo(pasta).isDir())
        return kMsgPastaInexistenteSagres.arg(pasta);
    if (!algumaMarcada)
        return kMsgNenhumArquivoMarcado;
    return std::nullopt;
}

QString nomeArquivoBalancete(const PedidoBalancete& p, const CaixaBalancete& c, std::optional<int> dia)
{
    const QString base = p.pasta + u'/' + p.unidadeGestora;
    if (dia)
        return base + QStringLiteral("%1").arg(*dia, 2, 10, QChar(u'0')) + p.inicio.toString(u"MMyyyy") + c.arquivo;
    // The budget updates and decrees of the month are named by the end date.
    if (c.operacao == u"AtualizacaoOrcamentatia" || c.operacao == u"Decretos")
        return base + p.fim.toString(u"ddMMyyyy") + c.arquivo;
    return base + p.competencia + c.arquivo;
}

QStringList linhasFimGeracaoSagres(const QStringList& falhas, const QStringList& arquivos, const QStringList& vazios,
                                   const QStringList& naoEscritos)
{
    QStringList linhas;
    if (!falhas.isEmpty())
        linhas << kMsgErroGeracaoArquivos << falhas;
    else
        linhas << (arquivos.isEmpty() ? kMsgNenhumArquivoGerado : kMsgArquivosGerados);
    if (!vazios.isEmpty())
        linhas << kMsgArquivosVaziosSagres.arg(vazios.join(QStringLiteral(", ")));
    if (!naoEscritos.isEmpty())
        linhas << kMsgArquivosNaoEscritosSagres.arg(naoEscritos.join(QStringLiteral(", ")));
    return linhas;
}

QString ResultadoBalancete::mensagem() const
{
    // The warnings first: what needs the user's correction is read before
    // the success line and the list of files.
    QStringList linhas = avisos;
    linhas << linhasFimGeracaoSagres(falhas, arquivos, vazios, naoEscritos);
    if (decretosSoNoDiario)
        linhas << kMsgDecretosSoNoDiario;
    return linhas.join(u'\r');
}

ResultadoBalancete gerarBalanceteSagres(db::Database& banco, ISagres& gerador, const PedidoBalancete& p,
                                        const AcompanhamentoBalancete& acompanhamento)
{
    ResultadoBalancete r;
    bool diariasCompletas = true;
    // The files of the run are written as one set: a run stopped halfway
    // leaves the earlier files as they were, and the one killed while its
    // files took their names is told by the next one in the folder.
    ConjuntoArquivos conjunto(p.pasta, QStringLiteral("SAGRES"));
    if (conjunto.interrompido())
        r.avisos << kMsgConjuntoInterrompido.arg(QDir::toNativeSeparators(p.pasta));
    conjunto.aposPasso = acompanhamento.aposTroca;
    auto chamar = [&](const CaixaBalancete& c, ChamadaSagres chamada, bool diaria) {
        const QFileInfo final(chamada.local);
        const auto falhou = [&](const QString& motivo) {
            r.falhas << final.fileName() + QStringLiteral(": ") + motivo;
            diariasCompletas = diariasCompletas && !diaria;
        };
        // A name taken by a folder can never be written: the other files go
        // in place without it.
        if (final.isDir())
            return falhou(QStringLiteral("Não foi possível gravar o arquivo %1.").arg(chamada.local));
        chamada.local = conjunto.temporario(final.fileName());
        // The structure files the budget update brings along belong to the
        // same set.
        chamada.caminhoArqAdicionais.gravarEm = [&conjunto](const QString& adicional) {
            return conjunto.temporario(QFileInfo(adicional).fileName());
        };
        const ResultadoSagres feito = c.chamar(gerador, chamada);
        if (!feito) {
            falhou(feito.motivo);
        } else if (const QFileInfo escrito(chamada.local); escrito.exists()) {
            r.arquivos << final.filePath();
            if (escrito.size() == 0)
                r.vazios << final.fileName();
            r.avisos << feito.avisos;
        } else {
            r.naoEscritos << final.fileName();
        }
    };
    std::vector<int> linhas = p.marcadas;
    std::sort(linhas.begin(), linhas.end());
    const QString base = p.pasta + u'/' + p.unidadeGestora;
    for (const int linha : linhas) {
        const CaixaBalancete& c = caixasBalancete()[std::size_t(linha)];
        if (acompanhamento.inicio)
            acompanhamento.inicio(linha);
        if (p.diario && c.diaria) {
            // No call when the end day comes before the start day.
            for (int d = p.inicio.day(); d <= p.fim.day(); ++d) {
                const QDate dia(p.inicio.year(), p.inicio.month(), d);
                chamar(c,
                       {nomeArquivoBalancete(p, c, d), FiltroDia{*c.diaria, dia}, base + dia.toString(u"ddMMyyyy"),
                        p.folhaTerceiros},
                       true);
            }
        } else if (p.diario || !p.decretoDiario ||
                   (c.operacao != u"AtualizacaoOrcamentatia" && c.operacao != u"Decretos")) {
            chamar(c, {nomeArquivoBalancete(p, c, std::nullopt), std::nullopt, base + p.competencia, p.folhaTerceiros},
                   false);
        } else {
            r.decretosSoNoDiario = true;
        }
        if (acompanhamento.fim)
            acompanhamento.fim(linha);
    }
    try {
        conjunto.concluir();
    } catch (const FalhaArquivo& f) {
        // The earlier files are back in place: none of this run's is there.
        r.falhas << f.motivo();
        r.arquivos.clear();
        r.vazios.clear();
        diariasCompletas = false;
    }
    // The entry forms freeze the movements up to this date: it only moves
    // once every daily file up to it is written.
    if (p.diario && diariasCompletas)
        r.dataEnvio = avancarDataEnvioTCE(banco, p.unidadeGestora, p.fim);
    if (p.diario)
        r.conferenciaDiaria = conferenciaDiariaSagres(banco, {p.unidadeGestora, p.operador, p.inicio, p.fim});
    return r;
}

bool& decretoDiarioSagres()
{
    static bool d = false;
    return d;
}

bool lerDecretoDiario(db::Database& banco, const QString& unidade)
{
    return banco
               .value(QStringLiteral("select first 1 DECRETO_DIARIO from TBEMPRESA where UND_GESTORA = :unidade"),
                      {{"unidade", unidade}})
               .asString()
               .trimmed() == u"S";
}

QDate avancarDataEnvioTCE(db::Database& banco, const QString& unidade, const QDate& data)
{
    QDate atual;
    banco.atomically([&](db::Transaction& t) {
        // The row is read again inside the transaction: another workstation
        // may have moved it further meanwhile, and it never goes back.
        banco.execute(QStringLiteral("update TBEMPRESA set DATA_ENVIO_TCE = :data where UND_GESTORA = :unidade "
                                     "and (DATA_ENVIO_TCE is null or DATA_ENVIO_TCE < :data)"),
                      {{"data", data}, {"unidade", unidade}}, &t);
        atual = banco
                    .value(QStringLiteral("select first 1 DATA_ENVIO_TCE from TBEMPRESA where UND_GESTORA = :unidade"),
                           {{"unidade", unidade}}, &t)
                    .asDate();
    });
    return atual;
}

} // namespace tavrin
