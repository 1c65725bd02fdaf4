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
    // A body whose books the executive keeps and consolidates: its work
    // group is a single digit and its bank accounts lie in that digit's
    // block of codes (G0000 to G9999), as the incorporation import reads them.
    bool incorporado = false;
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

// An action of an órgão's programme: one PPA row (DESPESA), one control
// number shared by its appropriations.
struct Acao {
    int orgao = 0;
    QString funcao, subfuncao, programa, acao, descr, controle;
};

// The resources bound to the constitutional minimums: the taxes bound to
// education (111) and health (211), the FUNDEB (112, 113), the Union's VAAF
// complement to it (113 up to 2020, 115 from 2021) and its VAAT complement
// (118, 119); and the SUS transfers (214), which pay the health fund's
// staff and purchases beside them. The year spends them by plans of their
// own, sized on the minimums' base, not by the draws of the other
// appropriations.
inline bool fonteVinculada(const QString& fonte)
{
    return fonte == u"111" || fonte == u"211" || fonte == u"112" || fonte == u"113" || fonte == u"115" ||
           fonte == u"118" || fonte == u"119" || fonte == u"214";
}

// The fonte of the Union's VAAF complement to the FUNDEB: up to 2020 the
// FUNDEB's 113; from 2021 the education annex reads the complement on the
// complement's own fontes (114 to 119), 115 for what is not its
// professionals' pay.
inline QString fonteComplementoFundeb(int ano)
{
    return ano >= 2021 ? QStringLiteral("115") : QStringLiteral("113");
}

// The FUNDEB's fontes, whose cash left at the year's end the law lets be
// carried to the next: at most 5 % of what the fund received, 10 % from 2021.
inline bool fonteFundeb(const QString& fonte)
{
    return fonte == u"112" || fonte == u"113" || fonte == u"114" || fonte == u"115" || fonte == u"118" ||
           fonte == u"119";
}
inline int fundebQueSeCarrega(int ano)
{
    return ano >= 2021 ? 10 : 5;
}

// The elements of the payroll (salaries) and of the employer's contributions on it.
inline const QString kElementoVencimentos = QStringLiteral("319011");
inline const QString kElementoPatronal = QStringLiteral("319013");
// The managing unit of the city's own pension fund (the institute).
inline const QString kUgPrevidencia = QStringLiteral("401001");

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
    // A natural person who provides services: PIS/PASEP, SEFIP worker
    // category and occupation (CBO), as the SEFIP file reads them.
    QString pis, categoria, cbo;
};

struct Receita {
    QString codigo;
    QString stn; // its STN code in edition kVersaoReceitaFiscal
    QString descr, fonte;
    int peso = 1;
};

// A procurement with its participants; the winner holds a contract with
// one amendment, and the commitments of the procurement go to the winner.
struct Licitacao {
    QString numero, tipoLici, ug, descricao;
    QDate homologacao;
    std::vector<int> participantes; // creditors; the first is the winner
    Currency valor, valorContrato, valorAditivo;
    QString contrato;
};

struct Obra {
    QString numero, descricao, ug, pcasp;
    Currency orcado;
};

struct Bem {
    int codigo = 0;
    QString descricao, pcasp;
    Currency valor;
};

struct Convenio {
    QString numero, objetivo;
    Currency valor, contrapartida;
    QDate celebracao, vigencia; // DT_CELEBRACAO and DT_VIRGENCIA: a commitment naming it lies between them
};

struct Divida {
    int id = 0, credor = 0, tipo = 9;
    QString numero, ug, origem, pcasp, pcaspJuros;
    Currency principal;
};

struct ModeloAno {
    int ano = 0;
    // With what the fiscal annexes read (ParametrosGeracao::receitasFiscais).
    bool fiscal = false;
    // A whole city (ParametrosGeracao::cidadeCompleta): its chamber is of its size.
    bool cidade = false;
    std::vector<Orgao> orgaos;
    std::vector<Natureza> naturezas;
    std::vector<Acao> acoes;
    std::vector<Dotacao> dotacoes;
    std::vector<Credor> credores;
    std::vector<Receita> receitas;
    QString cnpjEntidade; // the city itself, creditor of its payrolls
    int credorEntidade = 0;
    // The bodies the treasury's rows name and no commitment does: the Union
    // and the state, paying bodies of their transfers, the bank of the
    // city's deposits and loans, and the social security the INSS withheld
    // is paid over to. Registered creditors kept apart from `credores`, which
    // the year's plans draw from.
    struct Pagadores {
        Credor uniao, estado, banco, inss;
    };
    Pagadores pagadores;
    // The paying bodies that are creditors of a commitment, by indices below
    // zero: the INSS (its instalment term, the general regime's employer
    // contributions) and the bank (its loan).
    static constexpr int kCredorInss = -2, kCredorBanco = -3;
    const Credor& credor(int i) const
    {
        return i == kCredorInss ? pagadores.inss : i == kCredorBanco ? pagadores.banco : credores[std::size_t(i)];
    }
    // Each managing unit as the creditor of its own payroll (the commitment
    // window makes the session's unit the creditor of a personnel nature);
    // the first unit's is credores[credorEntidade].
    std::map<QString, Credor> credorDaUg;
    std::vector<Licitacao> licitacoes;
    std::vector<Obra> obras;
    std::vector<Bem> bens;
    std::vector<Convenio> convenios;
    std::vector<Divida> dividas;
    // Accounts (tbPContas.CODIGO).
    std::map<std::pair<int, QString>, int> contaBanco; // (work group, fonte) -> bank account
    std::map<QString, int> contaReceita;               // revenue code -> its revenue account
    int contaEmpenhosAPagar = 0, contaRestos = 0, contaRestosPessoal = 0, contaDepositos = 0;
    // The restos account of the exercise before the previous one (a --fiscal
    // year pays restos of two exercises back, and the restos payment takes
    // only an account of the resto's own year); 0 when not registered.
    int contaRestosAnterior = 0;
    // The restos account of suppliers of the resto's year `anoResto`.
    int contaRestosDoAno(const QString& anoResto) const
    {
        return anoResto == QString::number(ano - 2) && contaRestosAnterior != 0 ? contaRestosAnterior : contaRestos;
    }
    // The net-equity converter account ("0206") that takes the other side of
    // the opening balances, as the previous-exercise imports write them: "7 -
    // Interferencial" with "Conta de Transferência" 0 on PCASP 237110200, the
    // fontes of the openings among its "Fontes Ultilizadas".
    int contaResultadoAnterior = 0;
    int contaISS = 0, contaIRRF = 0, contaINSS = 0, contaRPPS = 0;
    // The monthly share the prefeitura passes to a unit that lives on its
    // ordinary resources: the executive grants it on an account of its own
    // (3.5, transfer granted) and the unit receives it on one of the unit's
    // power (4.5, transfer received), each side under its managing unit.
    struct Repasse {
        int concedida = 0, recebida = 0;
    };
    std::map<int, Repasse> contaRepasse; // receiving work group -> its accounts
    QString receitaISS, receitaIRRF;
    QString operador; // CPF stamped in OPERADOR

    int banco(int grupo, const QString& fonte) const;
    // The work group whose bank collects a fonte's revenue: the executive's
    // for the ordinary resources, else the group of the first appropriation
    // of the fonte (the health fund's own resources and the SUS transfers
    // land on its banks, the pension fund's contributions on the fund's),
    // the executive's for a fonte the budget does not appropriate.
    int grupoArrecadador(const QString& fonte) const;
    // Managing unit of an órgão's work group.
    QString ugDoGrupo(int grupo) const;
};

// The appropriation of `dotacao`'s action (órgão, função, subfunção,
// programa, ação) in fonte `fonte` (empty: its own) whose nature begins with
// `natureza`; -1 when there is none.
int dotacaoDaAcao(const ModeloAno& m, int dotacao, const QString& natureza, const QString& fonte = {});

} // namespace tavrin::gerador
