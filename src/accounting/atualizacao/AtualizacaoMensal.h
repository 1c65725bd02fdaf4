#pragma once
// The monthly "Atualizar" run of the execution screen's "Atualização" tab:
// it rebuilds from zero, up to the competência, every account and
// appropriation total the monthly reports read.
//
// The whole run is one transaction: the scope marker in TBNOTAS (the first
// statement, so a second workstation running at the same time waits for
// this one), the resets, then the steps in their fixed order. The steps post
// into memory (PostagemAtualizacao.h) and the run writes the totals once at
// its end, only the rows whose stored totals differ. A step that fails logs its error line and the later steps still
// run for their lines, but nothing is committed: the totals stay those of
// the last run that ended well.
//
//   AtualizacaoMensal run(banco, {competencia, indiceEscopo, grupo, ug}, log, progresso);
//   ResultadoAtualizacao r = run.executar();
#include "accounting/atualizacao/PostagemAtualizacao.h"
#include "core/Contexto.h"
#include "db/Database.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace tavrin::db {
class Query;
}

namespace tavrin::atualizacao {

struct LeiturasAtualizacao;

inline const QString kMsgAtualizacaoMensalConcluida = QStringLiteral("Atualização Concluida.");
// The year's revenue forecast is kept only under another LOA year (%1):
// the exercise's update (%2) books none of it.
inline const QString kMsgPrevisaoOutroAno =
    QStringLiteral("ERRO..........: A Receita Orçamentária Prevista está na LOA de %1, não na do exercício de %2: "
                   "nenhum valor foi lançado nas contas de controle. Cadastre a previsão do exercício em "
                   "Planejamento → LOA \"Receitas Previstas\".");
// The end of a run that logged error lines ("ERRO" lines: an account or an
// appropriation it did not find, a balance short): how many, and where
// the operator reads them.
QString mensagemAtualizacaoComErros(int erros);
inline const QString kMsgAtualizacaoNaoGravada =
    QStringLiteral("A atualização não foi gravada: os totais continuam os da última atualização concluída.");

// The three items of the scope choice (ComboBox2), by index.
enum EscopoAtualizacao { ComIncorporacoes = 0, GrupoTrabalho = 1, UnidadeGestora = 2 };

struct ParametrosAtualizacao {
    QString competencia;  // "MMAAAA"
    int indiceEscopo = 1; // ComboBox2's item index; -1 none selected
    int grupoTrabalho = 0;
    QString unidadeGestora;
    // Seconds a second workstation's run waits for the one in progress.
    int esperaSegundos = 60;
    // The financial statement rows: their operator, the revenue-code version
    // of their descriptions, and which accounting code they show ("Contabil":
    // CODCONTA; otherwise the RPPS code CODCONTARPPS).
    QString cpfOperador;
    QString versaoReceita = QString::number(kVersaoReceitaPadrao);
    QString tipoContasRelatorio = QStringLiteral("Contabil");
};

// Line sink of the memo; progress sink of the gauge (position, maximum).
using LogAtualizacao = std::function<void(const QString& linha)>;
using ProgressoAtualizacao = std::function<void(int posicao, int maximo)>;

// What a step works on, shared by all of them.
struct EstadoAtualizacao {
    EstadoAtualizacao(db::Database& b, db::Transaction& tr, const ParametrosAtualizacao& pa) : banco(b), t(tr), p(pa) {}

    db::Database& banco;
    db::Transaction& t;
    const ParametrosAtualizacao& p;
    int mes = 0; // the competência month
    QString ano; // "AAAA"
    ContasAtualizacao contas;
    DotacoesAtualizacao dotacoes;
    ReceitasFor recFor;
    ContabeisAtualizacao contabil, contabilRpps;
    DespesasFor despFor;
    // The commitments whose stored VL_SDFICHA is not the free balance this
    // run found before them: NEMP and that balance.
    std::vector<std::pair<int, Currency>> saldosFicha;
    std::int64_t linhasLidas = 0; // rows the steps read from the database
    // What several steps share, read once (PassosAtualizacao.h).
    std::shared_ptr<LeiturasAtualizacao> leituras;
    LogAtualizacao log;
    ProgressoAtualizacao progresso;

    // Opens the query and counts its rows among those read.
    void abrir(db::Query& q);

    void linha(const QString& texto) const
    {
        if (log)
            log(texto);
    }
    // The gauge of the running step.
    void iniciarProgresso(int maximo);
    void avancar();

private:
    int posicao_ = 0, maximo_ = 0;
};

// One entry of the run's table. A step answers true when its loop ended and
// throws on failure; a check (no lines of its own) only logs what it finds.
struct PassoAtualizacao {
    QString nome;
    std::function<void(EstadoAtualizacao&)> executar;
    QStringList linhasOk; // empty: a check between steps, without OK or error line
    QString linhaErro;
};

// The steps in the order of the run (each adds on top of what the earlier
// ones left).
std::vector<PassoAtualizacao> passosAtualizacao();

struct ResultadoAtualizacao {
    bool concluida = false;
    int ultimaAtualizacao = 0; // the scope marker stored (or read back)
    int erros = 0;             // error lines the run logged
    // "Atualização Concluida.", the end with its error lines counted, or what went wrong
    QString mensagem;
};

// The scope marker of an item index: 99, the work group, 98; nullopt: none selected.
std::optional<int> marcadorEscopo(int indiceEscopo, int grupoTrabalho);

class AtualizacaoMensal {
public:
    AtualizacaoMensal(db::Database& banco, ParametrosAtualizacao p, LogAtualizacao log = {},
                      ProgressoAtualizacao progresso = {}, std::vector<PassoAtualizacao> passos = passosAtualizacao());

    ResultadoAtualizacao executar();

private:
    ResultadoAtualizacao executarUmaVez(int esperaSegundos);

    db::Database& banco_;
    ParametrosAtualizacao p_;
    LogAtualizacao log_;
    ProgressoAtualizacao progresso_;
    std::vector<PassoAtualizacao> passos_;
};

// The click of "Atualizar": the run over the program's year database and
// working context, the marker copied into UltimaAtualizacao, then "Atualização
// Concluida." (caption "TAVRIN"), a warning counting the run's error lines,
// or the error shown. True when committed.
bool AtualizarTotaisMensais(int indiceEscopo, const LogAtualizacao& log, const ProgressoAtualizacao& progresso);

} // namespace tavrin::atualizacao
