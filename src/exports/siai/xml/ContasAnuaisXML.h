#pragma once
// The audit court's annual accounts remittance, contas_anuais.xml: the
// header of `remessa` and its blocks in a fixed order, each block an
// element written by its own writer into one XML tree. The file is written
// whole or not at all: every block runs, and only when all of them
// succeeded is the tree written (under a temporary name, then renamed over
// the old file); otherwise the old file stays as it was and the answer
// names the failed blocks.
//
//   ParametrosContasAnuais p{pasta, 2021, {"201001"}, ctx().CpfOperador, ctx().VersaoSistema, cpfGestor};
//   const ResultadoContasAnuais r = GerarXMLContasAnuais(BancoAno(), p);
//
// Later blocks register their writers in blocosContasAnuais(); a block
// without a writer yet is written as its bare element.
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

#include <pugixml.hpp>

namespace tavrin {

namespace db {
class Database;
}

inline const QString kArquivoContasAnuais = QStringLiteral("contas_anuais.xml");
// The body's code at the court, from Config/tavrin.ini.
inline const QString kChaveCodigoOrgao = QStringLiteral("SIAI/CodigoOrgao");
inline const QString kCodigoOrgaoPadrao = QStringLiteral("372");

struct ParametrosContasAnuais {
    ParametrosContasAnuais() = default;
    ParametrosContasAnuais(QString pasta, int ano, QStringList unidades, QString operador, QString versao,
                           QString cpfGestor, QString competencia = {}, QString versaoFonte = {})
        : pasta(std::move(pasta)),
          ano(ano),
          unidades(std::move(unidades)),
          operador(std::move(operador)),
          versao(std::move(versao)),
          cpfGestor(std::move(cpfGestor)),
          competencia(std::move(competencia)),
          versaoFonte(std::move(versaoFonte))
    {}

    QString pasta;        // the folder the file goes to
    int ano = 0;          // the exercise
    QStringList unidades; // the managing units chosen
    QString operador;     // CPF of the operator
    QString versao;       // the program's version
    QString cpfGestor;    // the manager of the last unit chosen
    QString competencia;  // MMAAAA, the bound of the to-date sums; empty: December of `ano`
    QString versaoFonte;  // the edition of the fonte table the lists of fontes read

    // The revenue edition the RREO statements of quadro06 and quadro07
    // read; empty: the program's default.
    QString versaoReceita{};

    QString limite() const { return competencia.isEmpty() ? QStringLiteral("12") + QString::number(ano) : competencia; }
};

struct ResultadoContasAnuais {
    bool ok = false;
    // One line per failed block: its element and its error.
    QStringList falhas;
    // What a written file lacks, for the end message (the previous
    // exercise's database that could not be read, ...).
    QStringList avisos;
};

// What a block writer reads.
struct ContextoContasAnuais {
    db::Database& banco;
    const ParametrosContasAnuais& p;
    QStringList avisos{}; // a block's notice for the end message
};

// Fills the block's element (already in the tree); throws on any failure.
using EscritorBlocoXML = std::function<void(ContextoContasAnuais&, pugi::xml_node bloco)>;

struct BlocoContasAnuais {
    const char* elemento;
    EscritorBlocoXML escrever; // empty: the bare element
    int primeiroAno = 0;       // the exercises that have the block (0: no bound)
    int ultimoAno = 0;
};
// The 28 blocks in writing order.
std::vector<BlocoContasAnuais>& blocosContasAnuais();
BlocoContasAnuais& blocoContasAnuais(const char* elemento);

// The tree, built in memory: the header and every block of the exercise.
// Failed blocks are named in `falhas`; the blocks' notices go to `avisos`.
void montarXMLContasAnuais(db::Database& banco, const ParametrosContasAnuais& p, pugi::xml_document& doc,
                           QStringList& falhas, QStringList* avisos = nullptr);
// The tree written into <pasta>/contas_anuais.xml when every block succeeded.
ResultadoContasAnuais GerarXMLContasAnuais(db::Database& banco, const ParametrosContasAnuais& p);

// The runs the file is read from, named when the year shows they were not
// made: every amount they feed would go out as zero.
inline const QString kAvisoSemAtualizacaoMensal =
    QStringLiteral("A atualização mensal não foi executada no exercício: os anexos da Lei 4.320 saíram zerados.");
inline const QString kAvisoSemDiario =
    QStringLiteral("O diário do exercício não tem lançamentos: o Balanço Financeiro (anexo13) saiu zerado.");
inline const QString kAvisoSemDemonstracoes = QStringLiteral(
    "As demonstrações contábeis (DCASP) não foram atualizadas: os balanços e as variações saíram zerados.");
QStringList etapasPendentesContasAnuais(db::Database& banco);
// The envelope's cpfGestor would go out empty.
inline const QString kAvisoSemCpfGestor =
    QStringLiteral("O CPF do gestor não está informado em Tabelas → \"Informações da Unidade Gestora\": o "
                   "envelope do arquivo (cpfGestor) saiu vazio.");

// The manager's CPF of the managing unit, as stored (empty when unknown).
QString cpfGestorUnidade(db::Database& banco, const QString& unidade);

// Sets the annual-balance launcher's "&XML (TCE-RN)" to write the file on
// the program's year database and working context.
void instalarGeradorXMLContasAnuais();

} // namespace tavrin
