#pragma once
// The year being generated, kept in memory while its rows are written: the
// registries the movements point at and the running balances that the
// rules of the entry forms are checked against. Internal to the generator.
#include "core/Currency.h"

#include <QDate>
#include <QString>
#include <map>
#include <vector>

namespace tavrin::gerador {

struct Orgao {
    QString codigo, descr, ug;
    int grupo = 0; // work group (tborgao.GRUPO_CONT)
    QString poder;
    bool autarquia = false;
};

// Kinds of retention applied on paying an element.
enum class Retencoes { Nenhuma, ServicoPJ, ServicoPF, Folha };

struct Natureza {
    QString codigo, descr;
    Retencoes retencoes = Retencoes::Nenhuma;
    std::int64_t medioCentavos = 0; // typical commitment
    int peso = 1;                   // how often it is committed
    bool folha = false;             // payroll: one estimativo a year, paid monthly
};

struct Dotacao {
    int orgao = 0; // index in ModeloAno::orgaos
    QString funcao, subfuncao, programa, acao, ndesp, fonte, controle;
    int natureza = 0; // index in ModeloAno::naturezas
    int sequencia = 0;
    // Columns of tbLOADespesas, as they stand at the end of the year.
    Currency lei, sup, esp, ext, anu, remDeb, remCred;
    Currency empenhado; // commitments net of their annulments
    Currency planejado; // commitments still to come in the plan
    Currency livre() const { return lei + sup + esp + ext + remDeb - anu - remCred - empenhado; }
};

struct Credor {
    QString doc; // CNPJ, or "000" + CPF
    QString nome;
    bool pj = true;
};

struct Receita {
    QString codigo, descr, fonte;
    int peso = 1;
};

struct ModeloAno {
    int ano = 0;
    std::vector<Orgao> orgaos;
    std::vector<Natureza> naturezas;
    std::vector<Dotacao> dotacoes;
    std::vector<Credor> credores;
    std::vector<Receita> receitas;
    QString cnpjEntidade; // the city itself, creditor of its payrolls
    int credorEntidade = 0;
    // Accounts (tbPContas.CODIGO).
    std::map<std::pair<int, QString>, int> contaBanco; // (work group, fonte) -> bank account
    int contaReceita = 0, contaEmpenhosAPagar = 0, contaRestos = 0, contaDepositos = 0;
    int contaISS = 0, contaIRRF = 0, contaINSS = 0, contaRPPS = 0;
    QString receitaISS, receitaIRRF;
    QString operador; // CPF stamped in OPERADOR

    int banco(int grupo, const QString& fonte) const;
};

} // namespace tavrin::gerador
