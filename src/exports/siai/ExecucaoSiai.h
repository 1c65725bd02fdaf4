#pragma once
// The run of the SIAI front form without its widgets: the values fixed when
// the form opens (period, bimester, months filter, unit code, folder, scope)
// and "Gerar", which writes the ticked annexes in the table's order, each
// with the generator of the exercise year, and reports what it did.
//
// The table of annex boxes is data: the box, its caption, its file prefix
// and one generator per exercise year. An edition's generators join it by
// filling their year's entries (caixasSiai()); a box without a generator for
// the year writes nothing and is named in the final message.
//
//   ExecucaoSiai e(BancoAno(), ctx());
//   QSet<QString> marcadas{QStringLiteral("CheckBox3")};
//   ResultadoGeracaoSiai r = e.gerar(marcadas);   // marcadas loses each box as its file is written
#include "core/Contexto.h"
#include "db/Database.h"
#include "exports/siai/ValoresSiai.h"

#include <QSet>
#include <QStringList>
#include <functional>
#include <map>
#include <optional>
#include <vector>

namespace tavrin {

inline const QString kCaptionSiai = QStringLiteral(
    "Tribunal de Contas do Estado do Rio Grande do Norte - Sistema Integrado de Auditoria Informatizada - SIAI");
inline const QString kMsgSiaiAguarde = QStringLiteral("Esta operação pode demorar um pouco, por favor aguarde.");
inline const QString kMsgSiaiSucesso = QStringLiteral("Arquivo(s) gerado(s) com sucesso!");
inline const QString kMsgSiaiPastaInvalida = QStringLiteral("Informe um caminho válido");
inline const QString kTituloPastaSiai = QStringLiteral("Local de geração do arquivo");
inline const QString kMsgSiaiDataFora = QStringLiteral("A data escolhida está fora da competência ativada!");
inline const QString kMsgSiaiRegeracao =
    QStringLiteral("Os dados da regeração exitentes no bimestre serão excluidos e atualizados com os novos\r\r"
                   "Deseja continuar?");
// Ticked boxes whose annex the exercise has no file for; %1 the year, %2 the captions.
inline const QString kMsgSiaiSemGerador = QStringLiteral("Não há arquivo do exercício %1 para:\r%2");
// %1 the annex's caption, %2 the reason.
inline const QString kMsgSiaiFalha = QStringLiteral("Erro na geração do anexo \"%1\":\r%2");
inline const QString kMsgSiaiNadaMarcado = QStringLiteral("Marque ao menos um anexo para gerar.");
// A typed code that is another registered unit's: the files would carry the
// working unit's data under that unit's name. %1 the code, %2 the unit, %3 its name.
inline const QString kMsgCodigoDeOutraUnidadeSiai =
    QStringLiteral("O Código TCE/RN \"%1\" é o da unidade gestora %2 - %3, não o desta. Para enviar os dados "
                   "daquela unidade, entre nela. Nenhum arquivo foi gerado.");
// Files written with their header and trailer alone; %1 the captions.
inline const QString kMsgSiaiSemRegistros =
    QStringLiteral("Não há registros do período para os anexos abaixo; seus arquivos têm só o cabeçalho e o "
                   "trailer:\r%1");

// Writes one annex: the run's values and the text file's full name (a
// writer of XML files, such as annex 14's in 2020, takes the folder from the
// values instead).
using GeradorSiai = std::function<void(db::Database& banco, const ValoresSiai& valores, const QString& arquivo)>;

struct CaixaSiai {
    QString nome;    // the box's object name, "CheckBox3"
    QString legenda; // "03 - Demonstrativo das Receitas Correntes Liquidas"
    QString prefixo; // of the file name, "A03_"; empty: none
    bool habilitada = true;
    bool emDestaque = false;              // shown in red
    bool marcarTodos = false;             // ticked by "Marcar Todos"
    bool desmarcarTodos = false;          // unticked by "Desmarcar Todos"
    std::map<int, GeradorSiai> geradores; // by exercise year
    // What the generator of a year would refuse halfway, asked before the
    // run writes any file: the refusal, or nothing.
    std::map<int, std::function<std::optional<QString>(db::Database&, const ValoresSiai&)>> conferencias;
};

// Every box of the form, in the order the form shows and "Gerar" writes them.
const std::vector<CaixaSiai>& caixasSiai();

struct ResultadoGeracaoSiai {
    QStringList arquivos;   // written, in order
    QStringList semGerador; // captions of the ticked boxes without a generator for the year
    QStringList semDados;   // captions of the text annexes written without a detail record
    QString falha;          // why the run stopped; empty when it did not
    QString interrompida;   // the folder an earlier run left before its end; empty when none did
    // Some file holds records: the success message is true.
    bool sucesso() const { return falha.isEmpty() && arquivos.size() > semDados.size(); }
    // The messages to show, in order (the failure or the success, the
    // annexes without records, the boxes without a file).
    QStringList mensagens(int exercicio) const;
};

class ExecucaoSiai {
public:
    // The values of the form's first show, from the working context and
    // the managing unit's row.
    ExecucaoSiai(db::Database& banco, const ContextoTrabalho& contexto, std::vector<CaixaSiai> caixas = caixasSiai());

    ValoresSiai& valores() { return valores_; }
    const ValoresSiai& valores() const { return valores_; }
    db::Database& banco() { return banco_; }
    const std::vector<CaixaSiai>& caixas() const { return caixas_; }
    int exercicio() const { return exercicio_; }

    // Bimester and year as the form shows them, "032020"; empty for a month 00.
    QString rotuloBimestre() const;
    // The two months of the bimester as the MMAA column holds them:
    // "(MMAA = '052020' or MMAA = '062020') ".
    QString filtroMeses() const;
    // The first four characters of the managing-unit code when two blanks
    // follow them; otherwise the whole code.
    static QString codigoDaUnidade(const QString& unidadeGestora);
    // A date outside the competência's month (the pickers warn of it).
    bool foraDaCompetencia(const QDate& data) const;
    // The refusal of a typed code (valores().codigoUnidade) that is another
    // registered unit's, naming that unit; empty when it is not.
    QString codigoDeOutraUnidade() const;
    // Boxes with a generator in the exercise.
    int caixasComGerador(const QSet<QString>& marcadas) const;

    // Writes the ticked boxes in the table's order (nothing ticked is a
    // failure that writes nothing); each box leaves
    // `marcadas` when its generator returns (or when the year has none).
    // The first failure stops the run: its box and the later ones stay
    // ticked, and its file is not written. `progresso` gets the boxes done
    // and the total of those with a generator. The annexes are written as
    // one set (ConjuntoArquivos): they take their names after the last one.
    ResultadoGeracaoSiai gerar(QSet<QString>& marcadas,
                               const std::function<void(int feito, int total)>& progresso = {});
    // ConjuntoArquivos::aposPasso of the run's annexes.
    std::function<void(int passo)> aposTroca;

private:
    db::Database& banco_;
    std::vector<CaixaSiai> caixas_;
    ValoresSiai valores_;
    int exercicio_ = 0;
    int mesCompetencia_ = 0;
};

} // namespace tavrin
