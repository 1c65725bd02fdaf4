#pragma once
// "Gerar SIAI": the audit court's SIAI files of the bimester. The form
// gathers the folder, the kind of file, the scope, the unit code, the date
// range of annex 14 and the ticked annexes, and hands them to ExecucaoSiai
// (exports/siai/ExecucaoSiai.h), which writes the files.
//
//   TFrmSiaiRN f(BancoAno(), this); f.exibir();   // the ribbon's "Exp&ortar SIAI"
#include "exports/siai/ExecucaoSiai.h"
#include "kit/forms/Janela.h"

#include <QMap>
#include <memory>

class QCheckBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QProgressBar;
class QVBoxLayout;

namespace tavrin {

class GrupoRadio;
class TFrmPrincipal;

class TFrmSiaiRN : public JanelaModal {
    Q_OBJECT
public:
    explicit TFrmSiaiRN(db::Database& banco, QWidget* parent = nullptr);
    ~TFrmSiaiRN() override;

    ExecucaoSiai& execucao() { return *execucao_; }
    QCheckBox* caixa(const QString& nome) const { return caixas_.value(nome); }

    void escolherPasta();
    void gerar();
    void gerarXmlPlanejamento();
    void marcarTodos(bool marcar);

private:
    // The window's bands, top to bottom, each with its own connections.
    void montarLocal(QVBoxLayout* raiz);
    void montarTopo(QVBoxLayout* raiz);
    void montarAnexos(QVBoxLayout* raiz);
    void montarDatas(QVBoxLayout* raiz);
    void montarBotoes(QVBoxLayout* raiz);
    void conferirData(QDateEdit* data);
    void mostrarMarcadas(const QSet<QString>& marcadas);

    std::unique_ptr<ExecucaoSiai> execucao_;
    QMap<QString, QCheckBox*> caixas_;
    QLineEdit* pasta_ = nullptr;
    QLineEdit* codigo_ = nullptr;
    GrupoRadio* tipoArquivo_ = nullptr;
    GrupoRadio* tipoGeracao_ = nullptr;
    QDateEdit* dataInicial_ = nullptr;
    QDateEdit* dataFinal_ = nullptr;
    QCheckBox* restos_ = nullptr;
    QProgressBar* progresso_ = nullptr;
};

// Registers the form under its class name for the ribbon's command.
void registrarJanelaSiai(TFrmPrincipal& principal);

} // namespace tavrin
