#include "interchange/ImportacaoIntercambio.h"

#include "core/Interaction.h"
#include "core/MarcaConjunto.h"
#include "db/Database.h"
#include "db/Query.h"
#include "interchange/ArquivosIntercambio.h"
#include "interchange/ConferenciaImportacao.h"
#include "interchange/Incorporacao.h"
#include "interchange/LeituraImportacao.h"
#include "interchange/ColunasMantidas.h"
#include "interchange/ReferenciasImportacao.h"
#include "interchange/RegrasImportacao.h"
#include "interchange/VinculosImportacao.h"
#include "execution/TabelaRegrasGravacao.h"
#include "treasury/LancamentoCaixa.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <filesystem>
#include <map>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace tavrin::intercambio {

const std::vector<LeitorImportacao>& leitoresImportacao()
{
    static const std::vector<LeitorImportacao> leitores = {
        {QStringLiteral("ImportarOrcamento"),
         {u"EMPENHO"_s, u"LEI"_s, u"ACAO"_s, u"PROGRAMA"_s, u"ORGAO"_s, u"LOADESPESA"_s, u"DECRETO"_s,
          u"REMANEJAMENTO"_s},
         QStringLiteral("E R R O - Não foi possível importar as informações dos Decretos!"),
         {u"DECRETO"_s, u"ORGAO"_s, u"PROGRAMA"_s, u"ACAO"_s, u"LEI"_s, u"LOADESPESA"_s, u"REMANEJAMENTO"_s}},
        {QStringLiteral("ImportarPlanoContas"),
         {u"CONTABIL"_s, u"CONTABILRPPS"_s, u"PCONTAS"_s, u"FONTE_CONTA"_s, u"RECEITA_CONTA"_s},
         QStringLiteral("E R R O - Não foi possível importar as informações do Plano de Contas!"),
         {u"CONTABIL"_s, u"CONTABILRPPS"_s, u"PCONTAS"_s}},
        {QStringLiteral("ImportarFornecedores"),
         {u"FORNECEDOR"_s, u"RECIBO"_s},
         QStringLiteral("E R R O - Não foi possível importar as informações dos Fornecedores!"),
         {u"FORNECEDOR"_s, u"RECIBO"_s}},
        {QStringLiteral("ImportarLicitacoes"),
         {u"LICITACAO"_s, u"FORNECLICITACAO"_s, u"ADITIVOLICITACAO"_s},
         QStringLiteral("E R R O - Não foi possível importar as informações das Licitações!"),
         {u"LICITACAO"_s}},
        {QStringLiteral("ImportarObras"),
         {u"OBRAS"_s},
         QStringLiteral("E R R O - Não foi possível importar as informações dos Obras!"),
         {u"OBRAS"_s}},
        {QStringLiteral("ImportarBens"),
         {u"BENS"_s},
         QStringLiteral("E R R O - Não foi possível importar as informações dos Bens!"),
         {u"BENS"_s}},
        {QStringLiteral("ImportarEmpenhos"),
         {u"DIVIDACONSOLIDADA"_s, u"TIPO_SERVICO"_s, u"EMPENHO"_s, u"ESTORNOEMP"_s, u"GRUPOFOLHA"_s, u"LIQUIDACAO"_s,
          u"ESTORNOLIQUIDACAO"_s},
         QStringLiteral("E R R O - Não foi possível importar as informações dos Empenho!"),
         {u"EMPENHO"_s}},
        {QStringLiteral("ImportarRestosAPagar"),
         {u"RESTOSAPG"_s},
         QStringLiteral("E R R O - Não foi possível importar as informações dos Restos a Pagar!"),
         {u"RESTOSAPG"_s}},
        {QStringLiteral("ImportarCancelamentosRP"),
         {u"CANCELRESTOS"_s},
         QStringLiteral("E R R O - Não foi possível importar as informações dos Cancelamentos de Restos!"),
         {u"CANCELRESTOS"_s}},
        {QStringLiteral("ImportarLiquidacoesRP"),
         {u"LIQUIDACAORP"_s},
         QStringLiteral("E R R O - Não foi possível importar as informações das Liquidações de Restos a Pagar!"),
         {u"LIQUIDACAORP"_s}},
        {QStringLiteral("ImportarConciliacoes"),
         {u"CONCILIACAO"_s},
         QStringLiteral("E R R O - Não foi possível importar as informações das Conciliações!"),
         {u"CONCILIACAO"_s}},
        {QStringLiteral("ImportarCaixa"),
         {u"CAIXA"_s},
         QStringLiteral("E R R O - Não foi possível importar as informações do Caixa/Financeiro!"),
         {u"CAIXA"_s}},
    };
    return leitores;
}

bool arquivoImportacaoOpcional(const QString& tabela)
{
    return tabela == u"DIVIDACONSOLIDADA" || tabela == u"GRUPOFOLHA";
}

QString linhaMotivoImportacao(const QString& arquivo, int linha, const QString& motivo)
{
    QString texto = motivo.simplified(); // the database's text comes in several lines
    return linha > 0 ? u"Arquivo %1, linha %2: %3"_s.arg(arquivo).arg(linha).arg(texto)
                     : u"Arquivo %1: %2"_s.arg(arquivo, texto);
}

QByteArray bytesArquivoImportacao(const QString& caminho)
{
    namespace fs = std::filesystem;
    const fs::path p(QFile::encodeName(caminho).toStdString());
    std::error_code erro;
    const fs::file_status estado = fs::status(p, erro); // a link is followed to what it names
    if (erro || !fs::exists(estado))
        throw ArquivoImportacaoAusente("arquivo ausente");
    if (!fs::is_regular_file(estado))
        throw std::runtime_error("não é um arquivo comum (pasta, dispositivo, FIFO ou ligação para um deles)");
    const auto tamanho = fs::file_size(p, erro);
    if (erro)
        throw std::runtime_error(erro.message());
    if (tamanho > static_cast<std::uintmax_t>(kLimiteArquivoImportacao))
        throw std::runtime_error(u"arquivo com %1 bytes passa do limite de %2 MiB"_s.arg(tamanho)
                                     .arg(kLimiteArquivoImportacao / (1024 * 1024))
                                     .toStdString());
    QFile arquivo(caminho);
    if (!arquivo.open(QIODevice::ReadOnly))
        throw std::runtime_error(arquivo.errorString().toStdString());
    // Read no further than the limit, whatever the file grew to meanwhile.
    QByteArray bytes = arquivo.read(kLimiteArquivoImportacao + 1);
    if (bytes.size() > kLimiteArquivoImportacao)
        throw std::runtime_error(
            u"arquivo passa do limite de %1 MiB"_s.arg(kLimiteArquivoImportacao / (1024 * 1024)).toStdString());
    return bytes;
}

void excluirDadosCompetencia(db::Database& banco, db::Transaction& transacao, const QString& competencia)
{
    const QString mes = competencia.left(2);
    const QString ano = competencia.mid(2, 4);
    db::Query q(banco, &transacao);
    const auto executar = [&](const QString& sql, const db::Params& parametros) {
        q.setSql(sql);
        q.bind(parametros);
        q.exec();
    };
    const db::Params comp = {{u"comp"_s, competencia}};

    executar(u"update tbFornec set MMAA = :janeiro "
             u"where substring(MMAA from 3 for 4) || substring(MMAA from 1 for 2) >= :anomes"_s,
             {{u"janeiro"_s, QString(u"01"_s + ano)}, {u"anomes"_s, QString(ano + mes)}});
    for (const char16_t* tabela : {u"TBCONCILIACAO", u"TBCAIXA", u"TBCANCEL_RESTOS", u"TBLIQUIDACAO_RP", u"TBRESTOSAPG",
                                   u"TBESTORNOLIQ", u"TBLIQUIDACAO", u"TBESTORNOEMP", u"TBEMPENHO", u"TBBENS"})
        executar(u"delete from %1 where MMAA = :comp"_s.arg(QString::fromUtf16(tabela)), comp);
    // The amendments are not deleted although their file carries the whole
    // table: it lacks their contract (CONTRATO), so the reader matches them
    // by key, updates them and deletes those the file no longer brings. The
    // competência's works and accounts stay alike: their records lack the
    // work's PCASP account and the restos a pagar account's year (ANO_RP),
    // which the journal books by; their readers match them by key within
    // the competência and delete those their file no longer brings.

    db::Query licitacoes(banco, &transacao);
    licitacoes.setSql(u"select NUMERO, TIPOLICI, UND_GESTORA from TBLicitacao where MMAA = :comp order by NUMERO"_s);
    licitacoes.bind(comp);
    licitacoes.open();
    for (; !licitacoes.eof(); licitacoes.next()) {
        const db::Params chave = {{u"n"_s, licitacoes.field(u"NUMERO"_s)},
                                  {u"t"_s, licitacoes.field(u"TIPOLICI"_s)},
                                  {u"u"_s, licitacoes.field(u"UND_GESTORA"_s)}};
        executar(u"delete from TBContrato where LICITACAO = :n and TIPOLICI = :t and UND_GESTORA = :u"_s, chave);
        executar(u"delete from TBLiciFornec where NUMERO = :n and TIPOLICI = :t and UND_GESTORA = :u"_s, chave);
    }
    executar(u"delete from TBLicitacao where MMAA = :comp"_s, comp);
    executar(u"delete from TBRecibo"_s, {});
    // In January the first statement re-dated every supplier of the year
    // onto the competência itself: deleting them would take the whole
    // year's creditors, those of later months too. From February on this
    // statement finds none of them, so January keeps them as well.
    if (mes != u"01")
        executar(u"delete from TBFornec where MMAA = :comp"_s, comp);
    executar(u"delete from TBTPPAGO where PCONTAS in (select CODIGO from TBPCONTAS where MMAA = :comp)"_s, comp);
    executar(u"delete from TBRECEITACONTA where CONTA in (select CODIGO from TBPCONTAS where MMAA = :comp)"_s, comp);
    for (const char16_t* tabela : {u"TBCONTABIL", u"TBCONTABILRPPS", u"TBREMANEJAMENTO"})
        executar(u"delete from %1 where MMAA = :comp"_s.arg(QString::fromUtf16(tabela)), comp);

    // The appropriations of the competência's "E" and "X" decrees go with
    // them: read the decrees before they are deleted.
    db::Query decretos(banco, &transacao);
    decretos.setSql(u"select ORGAO, FUNCAO, SUBFUNCAO, PROGRAMA, ACAO, NDESP, FONTE from TBDecreto "
                    u"where MMAA = :comp and (TIPO = 'E' or TIPO = 'X')"_s);
    decretos.bind(comp);
    decretos.open();
    executar(u"delete from TBDecreto where MMAA = :comp"_s, comp);
    for (; !decretos.eof(); decretos.next()) {
        db::Params classificacao = {{u"ano"_s, ano}};
        for (const char* coluna : {"ORGAO", "FUNCAO", "SUBFUNCAO", "PROGRAMA", "ACAO", "NDESP", "FONTE"})
            classificacao.emplace_back(QString::fromLatin1(coluna).toLower(),
                                       decretos.field(QString::fromLatin1(coluna)));
        executar(u"delete from TBLOADESPESAS where ORGAO = :orgao and FUNCAO = :funcao and SUBFUNCAO = :subfuncao "
                 u"and PROGRAMA = :programa and ACAO = :acao and NDESP = :ndesp and FONTE = :fonte "
                 u"and ANOLOA = :ano"_s,
                 classificacao);
    }
}

void LinhasDeFora::somar(const QString& arquivo, int n)
{
    for (auto& [nome, linhas] : porArquivo)
        if (nome == arquivo) {
            linhas += n;
            return;
        }
    porArquivo.emplace_back(arquivo, n);
}

int LinhasDeFora::total() const
{
    int n = 0;
    for (const auto& [nome, linhas] : porArquivo)
        n += linhas;
    return n;
}

namespace {

// Thrown inside the run's transaction to take back everything a failed
// reader and the readers before it stored.
struct LeitorRecusado {
    int indice;
};

// Thrown inside the run's transaction when the deletion must not run.
struct ExclusaoRecusada {
    QString motivo;
};

void blocoErroImportacao(const SaidaImportacao& saida, const QString& erro)
{
    saida.linha(QString());
    saida.linha(erro);
    saida.linha(QString());
}

} // namespace

namespace {

// What tells the imports that share the run apart.
struct QuadroImportacao {
    QString pergunta;                              // the question before the backup
    QString legenda = kCaptionAtencao;             // its caption
    std::function<void(db::Transaction&)> excluir; // the rows the files bring back
    // Why the deletion must not run, before it runs; empty when it may.
    std::function<QString(db::Transaction&)> conferirExclusao = {};
    // After the last reader, inside the run's transaction.
    std::function<void(db::Transaction&)> depoisDosLeitores = {};
    // After the readers, also when one stopped the run keeping what they
    // stored: what the deletion set aside and the files brought back.
    std::function<void(db::Transaction&)> aoFimDosLeitores = {};
    QStringList naoLidos;         // files of the set the readers skip
    bool manterAteRecusa = false; // a reader's false keeps what was stored
    QString erroCaixa;            // the cash reader's own error line, if any
    // A set without the record of its export is asked about first, and the
    // run ends with what the deletion took and what was read, per file.
    bool perguntarSemConferencia = false;
    // Why the rows the run left name what it removed: the file to blame
    // and the reason; nothing when none does.
    std::function<std::optional<std::pair<QString, QString>>(db::Transaction&)> conferirReferencias = {};
    // Why the month's rows, all stored, must not stay; empty when they may.
    std::function<QString(db::Transaction&)> conferirSaldos = {};
    // The set's files the readers do not read, checked and read with theirs.
    std::function<std::optional<FalhaArquivoImportacao>()> conferirConjunto = {};
    // The files carry the competência's rows alone (conferirArquivosImportacao).
    bool soDaCompetencia = false;
    // The first row of the set a save rule refuses, read before the
    // deletion inside the run's transaction; nothing when every row passes.
    std::function<std::optional<FalhaArquivoImportacao>(db::Transaction&)> conferirRegras = {};
};

// Thrown inside the run's transaction when a row of the set breaks a save rule.
struct RegraRecusada {
    FalhaArquivoImportacao falha;
};

// Thrown inside the run's transaction when a row the run left names what it removed.
struct ReferenciaRemovida {
    QString arquivo; // the TABLE word of the file that did not bring it back
    QString motivo;
};

// Thrown inside the run's transaction when the stored month breaks a balance.
struct SaldosRecusados {
    QString motivo;
};

// The run every import shares: the warning and the question, the safety
// backup ("IMPORT"), the check of the files, then the deletion and the
// readers inside one transaction. A reader answering false takes the run
// back, unless the import keeps what its readers stored up to the refusal;
// LeitorDesfeito, a deletion error or any other error always does.
ResultadoImportacao executarImportacao(db::Database& banco, const ContextoRotinas& contexto,
                                       const OpcoesImportacao& opcoes, const SaidaImportacao& saida,
                                       const std::vector<LeitorArquivos>& leitores, const FazerBackup& backup,
                                       const QuadroImportacao& quadro)
{
    const QString& comp = opcoes.competencia;
    // Before anything else: the set in the folder is not one export.
    if (MarcaConjunto(opcoes.pasta, kConjuntoIntercambio).interrompido()) {
        const QString motivo = kMsgPastaIntercambioInterrompida.arg(QDir::toNativeSeparators(opcoes.pasta));
        saida.limpar();
        saida.linha(motivo);
        ui().error(motivo);
        return ResultadoImportacao::ArquivosRecusados;
    }
    ui().warning(u"Certifique-se de que a competência ativa seja igual a dos arquivos o qual você deseja "
                 u"importar!\r\n\r\nCOMPETÊNCIA ATIVA: "_s +
                 comp);
    if (!ui().question(quadro.legenda, quadro.pergunta))
        return ResultadoImportacao::Cancelada;
    const QString registro = nomeArquivoIntercambio(opcoes.unidadeGestora, kArquivoConferencia, comp);
    const bool semConferencia =
        quadro.perguntarSemConferencia && !conjuntoComConferencia(opcoes.pasta, opcoes.unidadeGestora, comp);
    if (semConferencia && !ui().question(quadro.legenda, kPerguntaSemConferencia.arg(registro)))
        return ResultadoImportacao::Cancelada;
    saida.limpar();
    saida.linha(u"Realizando BACKUP..."_s);
    if (!backupAntesDaRotina(contexto, u"IMPORT"_s, backup))
        return ResultadoImportacao::SemBackup;

    const auto& descricao = leitoresImportacao();
    // The failed file's line, whichever reader read it; the reader's own
    // when no file is named, and the keyed-in cash reader's (its file alone,
    // part of it stored).
    const auto erro = [&](int i, const QString& tabela = {}) {
        if (i == static_cast<int>(descricao.size()) - 1 && !quadro.erroCaixa.isEmpty())
            return quadro.erroCaixa;
        const QString arquivo = !tabela.isEmpty() ? nomeArquivoIntercambio(opcoes.unidadeGestora, tabela, comp)
                                                  : (opcoes.arquivoRecusado ? *opcoes.arquivoRecusado : QString());
        return arquivo.isEmpty() ? descricao.at(i).erro : kErroArquivoImportacao.arg(arquivo);
    };
    // A file the readers would stop on halfway fails the run here, before
    // the deletion.
    auto falhaArquivos =
        conferirArquivosImportacao(opcoes.pasta, opcoes.unidadeGestora, comp, quadro.naoLidos, quadro.soDaCompetencia);
    if (!falhaArquivos && quadro.conferirConjunto)
        falhaArquivos = quadro.conferirConjunto();
    if (const auto& falha = falhaArquivos) {
        saida.linha(falha->divergente ? kArquivosDivergentes : falha->titulo);
        saida.linha(linhaMotivoImportacao(nomeArquivoIntercambio(opcoes.unidadeGestora, falha->tabela, comp),
                                          falha->linha, falha->motivo));
        blocoErroImportacao(saida, erro(falha->leitor, falha->tabela));
        return ResultadoImportacao::ArquivosRecusados;
    }

    if (opcoes.deFora)
        opcoes.deFora->limpar();
    if (opcoes.arquivoRecusado)
        opcoes.arquivoRecusado->clear();
    bool excluindo = true;
    std::optional<int> interrompido;
    std::map<QString, qint64> antesExclusao, depoisExclusao, daCompetencia;
    ChavesTabelas chavesAntes, chavesFim;
    try {
        banco.atomically([&](db::Transaction& t) {
            travarNumeracaoCaixaImportacao(banco, t);
            if (quadro.conferirRegras)
                if (auto falha = quadro.conferirRegras(t))
                    throw RegraRecusada{std::move(*falha)};
            if (quadro.conferirExclusao)
                if (QString motivo = quadro.conferirExclusao(t); !motivo.isEmpty())
                    throw ExclusaoRecusada{std::move(motivo)};
            if (semConferencia) {
                antesExclusao = linhasTabelasIntercambio(banco, t);
                daCompetencia = linhasCompetenciaIntercambio(banco, t, comp);
                chavesAntes = chavesTabelasRepostas(banco, t);
            }
            quadro.excluir(t);
            if (semConferencia)
                depoisExclusao = linhasTabelasIntercambio(banco, t);
            excluindo = false;
            saida.limpar();
            saida.linha(u"       IMPORTANDO ARQUIVOS       "_s);
            for (int i = 0; i < static_cast<int>(leitores.size()); ++i) {
                bool aceito = false;
                try {
                    aceito = leitores[i](t);
                } catch (const LeitorDesfeito&) {
                    throw LeitorRecusado{i};
                }
                if (!aceito && !quadro.manterAteRecusa)
                    throw LeitorRecusado{i};
                if (!aceito) {
                    interrompido = i;
                    if (quadro.aoFimDosLeitores)
                        quadro.aoFimDosLeitores(t);
                    return;
                }
                if (i == 0)
                    saida.linha(QString());
                for (const QString& tabela : descricao.at(i).relatados)
                    if (!quadro.naoLidos.contains(tabela))
                        saida.linha(linhaArquivoIntercambio(opcoes.pasta, opcoes.unidadeGestora, tabela, comp,
                                                            u" foi importado com sucesso!"_s));
            }
            if (quadro.aoFimDosLeitores)
                quadro.aoFimDosLeitores(t);
            if (quadro.depoisDosLeitores)
                quadro.depoisDosLeitores(t);
            if (quadro.conferirReferencias)
                if (auto falha = quadro.conferirReferencias(t))
                    throw ReferenciaRemovida{falha->first, falha->second};
            if (quadro.conferirSaldos)
                if (QString motivo = quadro.conferirSaldos(t); !motivo.isEmpty())
                    throw SaldosRecusados{std::move(motivo)};
            if (semConferencia)
                chavesFim = chavesTabelasRepostas(banco, t);
        });
    } catch (const RegraRecusada& r) {
        const QString arquivo = nomeArquivoIntercambio(opcoes.unidadeGestora, r.falha.tabela, comp);
        saida.linha(r.falha.titulo);
        saida.linha(linhaMotivoImportacao(arquivo, r.falha.linha, r.falha.motivo));
        blocoErroImportacao(saida, kErroArquivoImportacao.arg(arquivo));
        return ResultadoImportacao::ArquivosRecusados;
    } catch (const LeitorRecusado& r) {
        blocoErroImportacao(saida, erro(r.indice));
        return ResultadoImportacao::LeitorFalhou;
    } catch (const ReferenciaRemovida& r) {
        const QString arquivo = nomeArquivoIntercambio(opcoes.unidadeGestora, r.arquivo, comp);
        saida.linha(linhaMotivoImportacao(arquivo, 0, r.motivo));
        blocoErroImportacao(saida, kErroArquivoImportacao.arg(arquivo));
        return ResultadoImportacao::LeitorFalhou;
    } catch (const SaldosRecusados& r) {
        saida.linha(QString());
        saida.linha(r.motivo);
        blocoErroImportacao(saida, kErroSaldosImportacao);
        return ResultadoImportacao::SaldosRecusados;
    } catch (const ExclusaoRecusada& r) {
        saida.linha(r.motivo);
        ui().error(r.motivo);
        return ResultadoImportacao::CompetenciaReferenciada;
    } catch (const db::DbError& e) {
        if (!excluindo)
            throw;
        ui().error(u"Erro na exclusão dos dados. Informe o seguinte erro a QUINTALEVA INFORMÁTICA: "_s +
                   QString::fromUtf8(e.what()));
        return ResultadoImportacao::ErroExclusao;
    }
    if (interrompido) {
        // What the readers stored up to the refused rows is kept.
        blocoErroImportacao(saida, erro(*interrompido));
        return ResultadoImportacao::LeitorFalhou;
    }
    saida.linha(QString());
    // Rows the files' rules skipped: the run is not the plain success.
    const auto linhasDeFora = [&] {
        QStringList arquivos;
        for (const auto& [tabela, linhas] : opcoes.deFora->porArquivo)
            arquivos << u"%1: %2"_s.arg(nomeArquivoIntercambio(opcoes.unidadeGestora, tabela, comp)).arg(linhas);
        return kImportacaoConcluidaComLinhasDeFora.arg(opcoes.deFora->total()).arg(arquivos.join(u"; "));
    };
    if (semConferencia) {
        // Nothing could check the files: what the deletion took and what was
        // read, file by file, for the user to compare, and no plain success.
        for (const QString& l :
             relatorioSemConferencia(opcoes.pasta, opcoes.unidadeGestora, comp, daCompetencia, antesExclusao,
                                     depoisExclusao, chavesAntes, chavesFim, quadro.naoLidos))
            saida.linha(l);
        if (opcoes.deFora && opcoes.deFora->total() > 0)
            saida.linha(linhasDeFora());
        const QString fim = kImportacaoConcluidaSemConferencia.arg(registro);
        saida.linha(fim);
        ui().warning(fim, kCaptionSistema);
        return ResultadoImportacao::ConcluidaSemConferencia;
    }
    if (opcoes.deFora && opcoes.deFora->total() > 0) {
        const QString fim = linhasDeFora();
        saida.linha(fim);
        ui().warning(fim, kCaptionSistema);
        return ResultadoImportacao::ConcluidaComLinhasDeFora;
    }
    saida.linha(kImportacaoConcluida);
    ui().info(u"Importação Concluída. Confira os dados importados."_s);
    return ResultadoImportacao::Concluida;
}

const QString kPerguntaCompetencia =
    u"Ao iniciar a importação dos arquivos, os dados relacionados a competência: %1 serão excluidos (É aconselhavel "
    u"fazer um backup!).\r\n\r\nDeseja iniciar o procedimento?"_s;

} // namespace

ResultadoImportacao importarCompetencia(db::Database& banco, const ContextoRotinas& contexto,
                                        const OpcoesImportacao& opcoes, const SaidaImportacao& saida,
                                        const std::vector<LeitorArquivos>& leitores, const FazerBackup& backup)
{
    QuadroImportacao quadro;
    quadro.pergunta = kPerguntaCompetencia.arg(opcoes.competencia);
    // What no file carries of the rows the deletion takes is read first and
    // written back into the rows the files bring again.
    ColunasMantidas mantidas;
    QSet<QString> dotacoes;
    // The reversals of other months whose movement the deletion takes, and
    // what the set tells that its files cannot.
    std::map<qint64, PistaEstorno> pistas;
    VinculosConjunto vinculos;
    quadro.conferirConjunto = [&] {
        return lerVinculosConjunto(opcoes.pasta, opcoes.unidadeGestora, opcoes.competencia, vinculos);
    };
    quadro.excluir = [&](db::Transaction& t) {
        mantidas = ColunasMantidas::ler(banco, t, opcoes.competencia);
        dotacoes = dotacoesAno(banco, t);
        pistas = pistasEstornosDeOutrosMeses(banco, t, opcoes.competencia);
        excluirDadosCompetencia(banco, t, opcoes.competencia);
    };
    // The appropriations of the competência's "E" and "X" decrees go with
    // them; one their file no longer brings must be named by no other row.
    quadro.conferirReferencias = [&](db::Transaction& t) -> std::optional<std::pair<QString, QString>> {
        if (QString motivo = dotacaoRemovidaEmUso(banco, t, dotacoes); !motivo.isEmpty())
            return std::pair{u"LOADESPESA"_s, motivo};
        return std::nullopt;
    };
    quadro.conferirExclusao = [&](db::Transaction& t) {
        const auto r = referenciaOutroMes(banco, t, opcoes.competencia);
        return r ? mensagemCompetenciaReferenciada(opcoes.competencia, *r) : QString();
    };
    quadro.perguntarSemConferencia = true;
    quadro.soDaCompetencia = true;
    // Every row of every file held to the rules the windows save it by.
    quadro.conferirRegras = [&](db::Transaction& t) {
        return conferirRegrasConjunto(banco, t, opcoes.pasta, opcoes.unidadeGestora, opcoes.competencia,
                                      quadro.naoLidos, regras::tabelaRegrasGravacao());
    };
    quadro.conferirSaldos = [&](db::Transaction& t) {
        return saldoForaDoEmpenho(banco, t, opcoes.competencia, opcoes.pasta, opcoes.unidadeGestora);
    };
    // The links the files do not carry: the carried reconciliation items'
    // sources and the reversed movements.
    quadro.depoisDosLeitores = [&](db::Transaction& t) {
        mantidas.restaurar(banco, t);
        coDoConjunto(banco, t, opcoes.competencia, vinculos);
        religarCopiasConciliacao(banco, t, opcoes.competencia);
        pistas.merge(pistasEstornosDoConjunto(banco, t, opcoes.competencia, vinculos));
        QStringList avisos;
        religarEstornosCaixa(banco, t, opcoes.competencia, pistas, &avisos);
        if (const QString contas = anosRestosDoConjunto(banco, t, opcoes.competencia, vinculos); !contas.isEmpty())
            avisos << contas;
        if (!avisos.isEmpty())
            saida.linha(QString());
        for (const QString& aviso : avisos)
            saida.linha(aviso);
    };
    return executarImportacao(banco, contexto, opcoes, saida, leitores, backup, quadro);
}

ResultadoImportacao importarIncorporacao(db::Database& banco, const ContextoRotinas& contexto,
                                         const OpcoesImportacao& opcoes, int grupo, const QString& orgao,
                                         const SaidaImportacao& saida, const std::vector<LeitorArquivos>& leitores,
                                         const FazerBackup& backup)
{
    QuadroImportacao quadro;
    quadro.pergunta = u"Ao iniciar a importação dos arquivos, os dados referente as INCORPORAÇÕES da(o) \""_s + orgao +
                      u"\" serão excluidos (É aconselhavel fazer um backup!).\r\n\r\nDeseja iniciar o procedimento?"_s;
    // The body's whole year goes: December of the competência's year. The
    // contracts of its participants go with them and come back with them:
    // no file of the body carries them.
    std::vector<ContratoGuardado> contratos;
    quadro.excluir = [&](db::Transaction& t) {
        excluirDadosIncorporacao(banco, t, grupo, opcoes.unidadeGestora, u"12"_s + opcoes.competencia.mid(2, 4),
                                 &contratos);
    };
    quadro.aoFimDosLeitores = [&](db::Transaction& t) { restaurarContratos(banco, t, contratos); };
    quadro.legenda = kCaptionSistema;
    quadro.naoLidos = {u"RECIBO"_s, u"TIPO_SERVICO"_s};
    return executarImportacao(banco, contexto, opcoes, saida, leitores, backup, quadro);
}

ResultadoImportacao importarIncorporacoesDigitadas(db::Database& banco, const ContextoRotinas& contexto,
                                                   const OpcoesImportacao& opcoes, const SaidaImportacao& saida,
                                                   const std::vector<LeitorArquivos>& leitores,
                                                   const FazerBackup& backup)
{
    QuadroImportacao quadro;
    quadro.pergunta = kPerguntaCompetencia.arg(opcoes.competencia);
    // The contracts of the incorporated procurements go with their
    // participants and come back with them: no file carries them.
    std::vector<ContratoGuardado> contratos;
    // A later month's payment (or any row the deletion leaves) naming a
    // commitment it would take: refused before anything is deleted.
    quadro.conferirExclusao = [&](db::Transaction& t) {
        const auto referencias = referenciasIncorporacoesDigitadas(banco, t, opcoes.competencia);
        return referencias.empty() ? QString() : mensagemIncorporacoesReferenciadas(opcoes.competencia, referencias);
    };
    quadro.excluir = [&](db::Transaction& t) {
        excluirIncorporacoesDigitadas(banco, t, opcoes.competencia, &contratos);
    };
    quadro.aoFimDosLeitores = [&](db::Transaction& t) { restaurarContratos(banco, t, contratos); };
    quadro.legenda = kCaptionSistema;
    quadro.naoLidos = {u"RECIBO"_s};
    quadro.manterAteRecusa = true;
    quadro.erroCaixa = kErroCaixaDigitadas;
    return executarImportacao(banco, contexto, opcoes, saida, leitores, backup, quadro);
}

void travarNumeracaoCaixaImportacao(db::Database& banco, db::Transaction& transacao)
{
    for (int tentativa = 1;; ++tentativa) {
        try {
            proximoCodigoCaixa(banco, transacao);
            return;
        } catch (const db::DbError& e) {
            const bool conflito = e.hasCode(db::DbError::kUpdateConflict) || e.hasCode(db::DbError::kLockConflict);
            if (!conflito || tentativa >= 5)
                throw;
        }
    }
}

std::vector<qint64> codigosCaixaImportados(qint64 maiorCodigo, const QStringList& codigosArquivo)
{
    std::vector<qint64> codigos;
    if (codigosArquivo.isEmpty())
        return codigos;
    qint64 proximo = std::max(maiorCodigo + 1, codigosArquivo.front().toLongLong());
    QString anterior = codigosArquivo.front();
    for (const QString& codigo : codigosArquivo) {
        if (codigo != anterior) {
            ++proximo;
            anterior = codigo;
        }
        codigos.push_back(proximo);
    }
    return codigos;
}

} // namespace tavrin::intercambio
