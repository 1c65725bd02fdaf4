#pragma once
// Public works (TBObra): the lists, checks and save of the works registry
// TFrmObras, and the import of the works that the audit court's works
// system holds for each managing unit.
//
// The works service's address is the installation setting TCE/Obras (no
// built-in host); each unit's reply is Config/UG<unit>OBRAS.txt
// (Importacoes/ in terminal-service mode), one fixed-column line per work.
#include "registries/CadastroLicitacao.h"
#include "registries/LeitorColunasFixas.h"

namespace tavrin {

inline const QString kChaveHostObrasTCE = QStringLiteral("TCE/Obras");
inline const QString kPromptCompetenciaObras = QStringLiteral("Importar aparti da competência: ");
inline const QString kContaObrasImportadas = QStringLiteral("123219999");
inline const QString kMsgNumeroObraRegra =
    QStringLiteral("O número da obra deve obedecer a seguinte regra: nnnn(4 dígitos para número) + aaaa (ano)!");
inline const QString kMsgDataCadastroObra = QStringLiteral("Informe uma data válida para o Cadastro da Obra.");
inline const QString kMsgDataCadastroCompetencia = QStringLiteral("A data informada deve está na competência ativa.");
inline const QString kMsgDataInicioObra = QStringLiteral("Informe uma data válida para o Ínicio da Obra.");
inline const QString kMsgDataInicioCompetencia =
    QStringLiteral("A data informada deve ser menor ou igual a competência ativa.");
inline const QString kMsgAvisoDataFinalizacao =
    QStringLiteral("A Data de Finalização só devera ser informada se a Obra estiver concluida!");
inline const QString kMsgAvisoDataRecebimento =
    QStringLiteral("A Data de Recebimento só devera ser informada se a Obra estiver concluida!");
inline const QString kMsgInformeUnidadeGestora = QStringLiteral("Informe a Unidade Gestora!");
inline const QString kMsgInformeContaPCASP = QStringLiteral("Informe a CONTA CONTÁBIL do PCASP!");
inline const QString kMsgDataFinalMenor = QStringLiteral("Data final menor do que ínicio");
inline const QString kMsgInformeValorOrcado = QStringLiteral("Informe o VALOR ORÇADO desta Obra.");
inline const QString kMsgObraJaCadastrada = kMsgCodigoJaCadastrado;
inline const QString kMsgConfirmaDelecaoObra = QStringLiteral("Confirma a Deleção ?");
inline const QString kMsgObraReferenciada =
    QStringLiteral("Não foi possível excluir esta obra porque já existe referência para ela no sistema!");

// Drop-down texts: the stored code is the first two characters (types) or
// the position from 1 (category, source of funds, situation).
const QStringList& tiposObra();
const QStringList& categoriasObra();
const QStringList& fontesRecursoObra();
const QStringList& situacoesObra();

// One work as the maintenance tab holds it (the columns' spelling).
struct DadosObra {
    QString NUMERO;
    QDate DTCADASTRO;
    QString DESCRICAO, LOCALIZACAO, TIPO, CATEGORIA = QStringLiteral("1"), FONTEREC = QStringLiteral("1"),
                                          SITUACAO = QStringLiteral("1"), PRAZOCONC;
    QDate DTINICIO, DTFINAL, DTRECEB;
    Currency VLEMPANT, VLPAGANT, VLORCADO;
    QString INCORPORA = QStringLiteral("N");
    QString CONTABIL_PCASP, UND_GESTORA;
    QString GERAR_INFO = QStringLiteral("S");
    std::optional<int> RECIBO_TCE;
};

// The year part (characters 5 to 8) of a work number is a year from 2000 on.
bool anoNumeroObraValido(const QString& numero);
// Leaving the number: warns when the year part is below 2000.
bool verificarNumeroObra(const QString& numero);
// Leaving the registration / start date.
bool verificarDataCadastroObra(const QDate& data);
bool verificarDataInicioObra(const QDate& data);
// Works of 10.000,00 or more must answer S to the GEOPB question.
bool geopbObrigatorio(Currency valorOrcado);

// The captions of the fields the last check of "&Gravar" reads, in the
// window's order: the refusal names the first one at fault.
inline const QString kRotuloNumeroObra = QStringLiteral("Número da Obra");
inline const QString kRotuloDataCadastroObra = QStringLiteral("Data de Cadastro");
inline const QString kRotuloDescricaoObra = QStringLiteral("Descrição da Obra");
inline const QString kRotuloLocalizacaoObra = QStringLiteral("Localização da Obra");
inline const QString kRotuloPrazoObra = QStringLiteral("Prazo de Conclusão");
inline const QString kRotuloInicioObra = QStringLiteral("Data de Inicio");
// The completion term as the window shows it: month and year, MM/AAAA,
// kept as MMAAAA.
inline const QString kMascaraPrazoObra = QStringLiteral("99/9999");

// The row of TBObra as the maintenance tab holds it (the columns' names):
// what the table's save rules judge.
db::Params linhaObra(const DadosObra& d);
// The checks of "&Gravar", each with its message; true when the row may be
// saved. A number, date, description, location or completion term at fault
// is named in the refusal, and its caption left in `campoRecusado`.
bool obraValida(db::Database& banco, const DadosObra& d, QString* campoRecusado = nullptr);
// "&Gravar": checks, asks, saves. Include refuses an existing number.
bool gravarObra(db::Database& banco, DadosObra d, ModoCadastro modo, QString* campoRecusado = nullptr);
bool excluirObra(db::Database& banco, const QString& numero);

// The window's list, every work or those whose description begins with
// :descricao, by number; one work by :numero.
extern const QString kSqlListaObras;
extern const QString kSqlListaObrasPorDescricao;
extern const QString kSqlObraPorNumero;
// Titles the columns of the open list as the table's fields are captioned
// (amounts and dates in their Brazilian forms); call after each reopen.
void rotularColunasObras(db::Dataset& lista);
// The PCASP accounts a work may take (posting accounts under 12321), as
// "CODIGO - DESCRICAO".
std::vector<OpcaoLista> contasPcaspObras(db::Database& banco);

// One line of the works reply.
const LayoutLinha& layoutObraTCE();
// A works reply read and checked: every line longer than 15 characters is a
// work. Throws LinhaInvalida for a malformed one.
std::vector<CamposLinha> lerRespostaObrasTCE(const QStringList& linhas);

struct ResultadoImportacaoObras {
    bool concluida = false; // false: nothing was written
    int obras = 0;
};

QString urlObrasTCE(const QString& host, const QString& undGestora);
QString arquivoObrasTCE(const QString& undGestora);

// Works replies already read, by managing unit, loaded in one transaction:
// numbers already registered (in any unit) are skipped. Answers the count
// per unit, in the order given.
std::vector<int> gravarObrasTCE(db::Database& banco,
                                const std::vector<std::pair<QString, std::vector<CamposLinha>>>& porUnidade);

// "Importar do &TCE" of the works registry.
ResultadoImportacaoObras importarObrasTCE(db::Database& banco);

} // namespace tavrin
