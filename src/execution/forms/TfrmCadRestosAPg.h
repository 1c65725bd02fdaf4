#pragma once
// "Cadastro de Restos a Pagar": the register's list with its searches and
// filters, and the maintenance tab where a commitment of an earlier year is
// inscribed or altered. The rules are RestosAPagar's.
#include "db/Dataset.h"
#include "kit/forms/Janela.h"

#include <QMap>
#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

namespace tavrin {

class EditCodigo;
class EditDinheiro;
class EditMascara;
class GradeDataset;
class GrupoRadio;
class TdmRestoAPagar;
// RestosAPagar.h stays out of the window headers (see TfrmCanRestosAPg.h).
struct RestoAPagar;
enum class FiltroListaRP;

class TfrmCadRestosAPg : public JanelaModal {
    Q_OBJECT
public:
    explicit TfrmCadRestosAPg(QWidget* parent = nullptr);

    db::Dataset& lista();
    // "Extrato do Fornecedor"; the statement window by default.
    std::function<void()> abrirExtrato;

    void incluir();
    bool alterar();
    bool gravar();
    void excluir();
    void filtrar(FiltroListaRP filtro, const QString& texto);

private:
    enum class Modo { Lista, Inclusao, Alteracao };
    void mostrarLista();
    void mostrarManutencao();
    void preencher(const RestoAPagar& rp);
    RestoAPagar lerCampos() const;
    void sairDoCampo(const QString& coluna);
    void carregarCredores();
    void sairDaFonte();
    void definirDetalhes();
    // The field of a column of the register (camposTelaRP); null for none.
    QWidget* campo(const QString& coluna) const;

    Modo modo_ = Modo::Lista;
    std::shared_ptr<TdmRestoAPagar> dm_; // its cdsTBRestosAPgExibir is the list
    db::Dataset credores_;
    QTabWidget* paginas_;
    QWidget *listaPagina_, *manutencao_;
    GradeDataset* grade_;
    QMap<QString, QLineEdit*> codigos_;    // NEMP, ANO, ORGAO ... SUBELEMENTO_STN, NUMEROOBRA, NUMEROLICI, DIVIDA
    QMap<QString, EditDinheiro*> valores_; // VALOR_EMP, VALOR_CANC_ANT, VALOR_LIQ_ANT, VALOR_PG_ANT
    EditMascara* data_;
    EditMascara* dataCad_;
    QCheckBox* alterarDataCad_;
    QCheckBox* semDisponibilidade_; // INSC_SEM_DISPONIB
    QComboBox *tpEmpenho_, *tpMeta_, *detalhe_, *credor_, *divida_;
    GrupoRadio* tpCred_;
    EditMascara* documento_;
    QPlainTextEdit* historico_;
    QString fornecedor_; // CPFCNPJ of the chosen creditor
};

} // namespace tavrin
